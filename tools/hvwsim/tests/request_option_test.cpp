/*
 * Follows a request from its text to its printed answer. The first tests look only at what
 * ParseOptions makes of the words or how it refuses them; the last runs the machine and checks the
 * order, status and bytes of the answers.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "options.h"
#include "run.h"

namespace hvw::hvwsim {
namespace {

TEST(RequestOption, TakesNamesOrNumbersHexBytesAndATime) {
    // The first request names its OID, the second gives it as a number. Hex bytes may be split by
    // a colon, a dash or nothing, and four of them are accepted for a length of 8.
    const ParseResult parsed = ParseOptions(
        {"--request", "query OID_MAC_LINK_STATE 4", "--request=set 0xFF010183 8 11:00-00f1 @2.5"});
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.options.requests.size(), 2u);
    const RequestSpec& query = parsed.options.requests[0];
    EXPECT_FALSE(query.set);
    EXPECT_EQ(query.oid, 0xFF010199u);
    EXPECT_EQ(query.length, 4u);
    // Without an @ time the field stays unset, which differs from a time of zero.
    EXPECT_FALSE(query.at_us.has_value());
    const RequestSpec& set = parsed.options.requests[1];
    EXPECT_TRUE(set.set);
    EXPECT_EQ(set.oid, 0xFF010183u);
    EXPECT_EQ(set.bytes, (std::vector<std::uint8_t>{0x11, 0x00, 0x00, 0xF1}));
    // Seconds are stored as whole microseconds: 2.5 becomes 2500000.
    EXPECT_EQ(set.at_us, 2'500'000u);
}

TEST(RequestOption, MistakesAreExplained) {
    // More bytes than the stated length are refused, as are names outside the OID table; each
    // message quotes the word at fault or gives the sizes that clash.
    const std::pair<const char*, const char*> cases[] = {
        {"ask OID_MAC_LINK_STATE 4",
         "--request takes \"query|set OID LENGTH [HEXBYTES] [@SECONDS]\", not 'ask "
         "OID_MAC_LINK_STATE 4'"},
        {"query OID_MAC_NOTHING 4", "--request: unknown OID 'OID_MAC_NOTHING'"},
        {"query OID_MAC_LINK_STATE many", "--request: length 'many' is not a number up to 65536"},
        {"set OID_MAC_ECHO 2 010203", "--request: 3 bytes do not fit length 2"},
        {"set OID_MAC_ECHO 4 0g", "--request: '0g' is not hex bytes"},
        {"query OID_MAC_ECHO 4 @soon", "--request time '@soon' is not seconds"},
    };
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(ParseOptions({"--request", text}).error, error) << text;
    }
}

// Requests are made in order of their times on the default machine, and each answer printed.
TEST(RequestOption, RunPrintsEachAnswerAtItsTime) {
    // The request for 1 s is given first but must be answered after the untimed ones, so the order
    // of arguments cannot pass for the order of times. The run of 2 s leaves room for it.
    const ParseResult parsed = ParseOptions({"--request", "query OID_GEN_MAXIMUM_LOOKAHEAD 8 @1",
                                             "--request", "query OID_MAC_LINK_STATE 1", "--request",
                                             "set OID_MAC_PING 0", "--run", "2"});
    ASSERT_EQ(parsed.error, "");
    std::ostringstream out, err;
    EXPECT_EQ(hvwsim::Run(parsed.options, out, err), 0);
    const std::string text = out.str();
    const auto short_state = text.find("request query OID_MAC_LINK_STATE length 1 at ");
    // The answer is little-endian: dc 05 00 00 is 0x05DC, or 1500.
    const auto lookahead = text.find(
        "request query OID_GEN_MAXIMUM_LOOKAHEAD length 8 at 1000000 us: SUCCESS, written 4, "
        "needed 4, answer dc 05 00 00\n");
    ASSERT_NE(short_state, std::string::npos) << text;
    ASSERT_NE(lookahead, std::string::npos) << text;
    EXPECT_LT(short_state, lookahead);
    // One byte was offered where the link state needs two, so nothing is written and the needed
    // size is reported.
    EXPECT_NE(text.find(": BUFFER_TOO_SHORT, written 0, needed 2\n"), std::string::npos);
    EXPECT_NE(text.find("request set OID_MAC_PING length 0 at "), std::string::npos);
    EXPECT_NE(text.find(": INVALID_OID, read 0, needed 0\n"), std::string::npos);
    EXPECT_EQ(text.find("ndis verifier"), std::string::npos);
}

}  // namespace
}  // namespace hvw::hvwsim
