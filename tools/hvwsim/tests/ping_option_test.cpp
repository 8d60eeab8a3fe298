/*
 * Checks the ping option at two levels: the text of a spec turned into host, count and size, and
 * then a whole run whose printed report must show the wired host answering.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "options.h"
#include "ping.h"
#include "run.h"

namespace hvw::hvwsim {
namespace {

TEST(PingOptionTest, ParsesHostCountAndSizeAndRefusesTheRest) {
    // A spec is HOST[:COUNT[:SIZE]]; a count left out becomes 4 and a size left out 32.
    EXPECT_EQ(ParsePingSpec("192.168.1.1"), (PingSpec{{192, 168, 1, 1}, 4, 32}));
    EXPECT_EQ(ParsePingSpec("10.0.0.254:7"), (PingSpec{{10, 0, 0, 254}, 7, 32}));
    EXPECT_EQ(ParsePingSpec("192.168.1.1:1:1472"), (PingSpec{{192, 168, 1, 1}, 1, 1472}));
    EXPECT_EQ(ParsePingSpec("192.168.1.1:2:0"), (PingSpec{{192, 168, 1, 1}, 2, 0}));
    // These sit just past the limits: counts 0 and 1001, and size 1473 where 1472 passes. With 8
    // bytes of ICMP header and 20 of IPv4 header, 1472 makes a 1500-byte packet.
    for (const char* bad :
         {"", "192.168.1", "192.168.1.1.1", "192.168.1.256", "192.168.1.1:0", "192.168.1.1:1001",
          "192.168.1.1:2:1473", "192.168.1.1:2:3:4", "host", "192.168.1.1:", "192.168.1.1:x"}) {
        EXPECT_FALSE(ParsePingSpec(bad)) << bad;
    }
    EXPECT_EQ(ParseOptions({"--ping", "192.168.1.1:2"}).options.ping,
              (PingSpec{{192, 168, 1, 1}, 2, 32}));
    EXPECT_NE(ParseOptions({"--ping", "nowhere"}).error, "");
}

// Through the driver, the card, the air and the access point to the wired host and back: every
// request answered.
TEST(PingOptionTest, DefaultScenarioPingsTheWiredHostAndSummarises) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(hvwsim::Run(ParseOptions({"--ping", "192.168.1.1:3:56"}).options, out, err), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("air: wired host 192.168.1.1 (02:ee:00:00:00:01) behind \"HVWNET\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("PING 192.168.1.1 from 192.168.1.2: 56 data bytes\n"), std::string::npos);
    // The reply counts the 8-byte ICMP header, so 56 data bytes come back as 64. The second reply
    // is covered by the "3 received" of the summary.
    for (const char* reply : {"64 bytes from 192.168.1.1: icmp_seq=1 ttl=64",
                              "64 bytes from 192.168.1.1: icmp_seq=3 ttl=64"}) {
        EXPECT_NE(text.find(reply), std::string::npos) << text;
    }
    EXPECT_NE(text.find("--- 192.168.1.1 ping statistics ---\n"
                        "3 packets transmitted, 3 received, 0% packet loss\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace hvw::hvwsim
