/*
 * Checks how the card answers a host's record writes, both in strict mode, where bad lengths and
 * values are refused, and in lax mode, where the same writes are committed. The tests write
 * through CardHost, which returns a result code, and then look at the card's own copy through
 * Inspect, because a host read can differ from what is stored. A profile settles the machine's
 * firmware before the host is built from it, while faults are set on the live card. The tables pin
 * the accepted limits, so a limit changed in the card's checks must be changed here too.
 */
#include "card_fixture.h"
#include "record_ids.h"

namespace hvw::card::testing {
namespace {

using Words = std::vector<std::uint16_t>;

// Strict checks are the default in CardProfile, so the tests that want them pass a plain profile
// or none.
CardProfile LaxProfile() {
    CardProfile profile;
    profile.strict_record_checks = false;
    return profile;
}

// Builds a text record: a count word, then filler characters packed two to a word. RID_TEXT_LENGTH
// counts one word more than the data, hence the minus one. The size stays the same whatever the
// count, so Text(33) is refused for its count and not for a wrong record length.
Words Text(std::uint16_t length) {
    Words words(RID_TEXT_LENGTH - 1, 0x4141);
    words[0] = length;
    return words;
}

// kRefused answers for a record the card has but will not change as asked, kMissing for one it
// does not have.
const std::uint16_t kRefused = Code(CommandResult::kValueRefused);
const std::uint16_t kMissing = Code(CommandResult::kNoSuchRecord);

// A strict firmware takes the first and refuses the others; a lax one commits each as written.
TEST(StrictRecords, RefuseWhatTheFirmwareWouldNot) {
    // Sizes are in words of two bytes. A key of 7 words has 14 bytes and holds 13 with one to
    // spare, 3 words hold 5, and 2 or 8 words fit neither key size. A multicast address takes 3
    // words, so 48 words are 16 addresses, 51 are 17, and 4 leave a partial one.
    const struct {
        const char* what;
        std::uint16_t rid;
        // The low byte of a word comes first: 0x1102 begins an address with byte 0x02, while
        // 0x1101 begins it with 0x01, whose lowest bit marks a group address.
        Words words;
        // The lax answer needs no column, as it must be kSuccess for every row.
        std::uint16_t strict_result;
    } cases[] = {
        {"port type", RID_PORT_TYPE, {3}, kSuccess},
        {"port type unknown", RID_PORT_TYPE, {2}, kRefused},
        {"port type beyond", RID_PORT_TYPE, {5}, kRefused},
        {"port type two words", RID_PORT_TYPE, {1, 0}, kRefused},
        {"channel", RID_OWN_CHANNEL, {11}, kSuccess},
        {"channel 0", RID_OWN_CHANNEL, {0}, kRefused},
        {"channel 15", RID_OWN_CHANNEL, {15}, kRefused},
        {"channel off the list", RID_OWN_CHANNEL, {12}, kRefused},
        {"ATIM window", RID_ATIM_WINDOW, {100}, kSuccess},
        {"ATIM window long", RID_ATIM_WINDOW, {101}, kRefused},
        {"system scale 0", RID_SYSTEM_SCALE, {0}, kRefused},
        {"system scale 4", RID_SYSTEM_SCALE, {4}, kRefused},
        {"max data length", RID_MAX_DATA_LENGTH, {1516}, kSuccess},
        {"max data length short", RID_MAX_DATA_LENGTH, {349}, kRefused},
        {"max data length long", RID_MAX_DATA_LENGTH, {2305}, kRefused},
        {"power save", RID_POWER_SAVE, {2}, kRefused},
        {"power save alt", RID_POWER_SAVE_ALT, {2}, kRefused},
        {"key id", RID_DEFAULT_KEY_ID, {3}, kSuccess},
        {"key id 4", RID_DEFAULT_KEY_ID, {4}, kRefused},
        {"WEP flags", RID_WEP_FLAGS, {0xF3}, kSuccess},
        {"WEP flags undefined bit", RID_WEP_FLAGS, {0x04}, kRefused},
        {"authentication", RID_AUTHENTICATION, {3}, kSuccess},
        {"authentication 0", RID_AUTHENTICATION, {0}, kRefused},
        {"authentication 4", RID_AUTHENTICATION, {4}, kRefused},
        {"roaming mode 0", RID_ROAMING_MODE, {0}, kRefused},
        {"beacon period", RID_BEACON_PERIOD, {1000}, kSuccess},
        {"beacon period short", RID_BEACON_PERIOD, {19}, kRefused},
        {"beacon period long", RID_BEACON_PERIOD, {1001}, kRefused},
        {"fragmentation off", RID_FRAG_THRESHOLD, {2432}, kSuccess},
        {"fragmentation short", RID_FRAG_THRESHOLD, {254}, kRefused},
        {"fragmentation odd", RID_FRAG_THRESHOLD, {257}, kRefused},
        {"fragmentation long", RID_FRAG_THRESHOLD, {2434}, kRefused},
        {"RTS off", RID_RTS_THRESHOLD, {2432}, kSuccess},
        {"RTS long", RID_RTS_THRESHOLD, {2433}, kRefused},
        {"transmit rate none", RID_TX_RATE_CONTROL, {0}, kRefused},
        {"transmit rate unknown", RID_TX_RATE_CONTROL, {16}, kRefused},
        {"supported rates none", RID_SUPPORTED_RATES, {0}, kRefused},
        {"basic rates none", RID_BASIC_RATES, {0}, kSuccess},
        {"basic rates unknown", RID_BASIC_RATES, {16}, kRefused},
        {"promiscuous", RID_PROMISCUOUS, {2}, kRefused},
        {"preamble automatic", RID_PREAMBLE_MODE, {3}, kSuccess},
        {"preamble 0", RID_PREAMBLE_MODE, {0}, kRefused},
        {"preamble 4", RID_PREAMBLE_MODE, {4}, kRefused},
        {"key presence", RID_KEY_PRESENCE, {16}, kRefused},
        {"host scan off", RID_HOST_SCAN_OFF, {2}, kRefused},
        {"own address", RID_OWN_MAC_ADDRESS, {0x1102, 0x3322, 0x5544}, kSuccess},
        {"own address group", RID_OWN_MAC_ADDRESS, {0x1101, 0x3322, 0x5544}, kRefused},
        {"own address zero", RID_OWN_MAC_ADDRESS, {0, 0, 0}, kRefused},
        {"own address short", RID_OWN_MAC_ADDRESS, {0x1102, 0x3322}, kRefused},
        {"own BSSID group", RID_OWN_BSSID, {0x0103, 0, 0}, kRefused},
        {"SSID of 32", RID_DESIRED_SSID, Text(32), kSuccess},
        {"SSID of 33", RID_DESIRED_SSID, Text(33), kRefused},
        {"SSID record short", RID_OWN_SSID, Words(16, 0), kRefused},
        {"station name of 33", RID_STATION_NAME, Text(33), kRefused},
        {"key of 13", RID_DEFAULT_KEY0 + 2, Words(7, 0x5A5A), kSuccess},
        {"key of 5", RID_DEFAULT_KEY0 + 3, Words(3, 0x5A5A), kSuccess},
        {"key of 3 or 4", RID_DEFAULT_KEY0, Words(2, 0x5A5A), kRefused},
        {"key of 16", RID_DEFAULT_KEY0 + 1, Words(8, 0x5A5A), kRefused},
        {"multicast 16", RID_MULTICAST_LIST, Words(48, 0x0101), kSuccess},
        {"multicast 17", RID_MULTICAST_LIST, Words(51, 0x0101), kRefused},
        {"multicast partial", RID_MULTICAST_LIST, Words(4, 0x0101), kRefused},
        {"host scan request short", RID_HOST_SCAN_REQUEST, {0xFFFF}, kRefused},
        {"information record", RID_PORT_STATUS, {3}, kRefused},
        {"channel list", RID_CHANNEL_LIST, {0x1FFF}, kRefused},
        {"unknown record", 0xFC50, {1}, kMissing},
    };
    for (const auto& c : cases) {
        // A new card for each row keeps an earlier write, such as one to the supported rates, from
        // changing how a later row is judged.
        CardHost strict;
        // Read before the write, so that a refusal can be shown to leave the old value. For 0xFC50
        // it is empty, which makes the comparison below also prove that a failed write creates no
        // record.
        const auto before = strict.card.Inspect().Record(c.rid);
        EXPECT_EQ(strict.WriteRecord(c.rid, c.words), c.strict_result) << c.what;
        EXPECT_EQ(strict.card.Inspect().Record(c.rid),
                  c.strict_result == kSuccess ? c.words : before)
            << c.what;

        CardHost lax(LaxProfile());
        // Lax mode goes further than skipping value checks: it also overwrites information records
        // such as RID_PORT_STATUS and creates the unknown 0xFC50.
        EXPECT_EQ(lax.WriteRecord(c.rid, c.words), kSuccess) << c.what;
        EXPECT_EQ(lax.card.Inspect().Record(c.rid), c.words) << c.what;
    }
}

// What a driver with the default parameters writes, in its order, and the extremes its own
// ranges let through.
TEST(StrictRecords, TakeWhatTheDriverWritesWithinItsRanges) {
    Words station_name(RID_TEXT_LENGTH - 1, 0);
    // The count says 8 bytes while only two are filled in. The write must still succeed, so the
    // card may not compare the count with the text that follows it.
    station_name[0] = 8;
    station_name[1] = 0x495A;  // "ZI", the rest left out
    const struct {
        std::uint16_t rid;
        Words words;
    } writes[] = {
        {RID_AUTHENTICATION, {1}},
        {RID_PREAMBLE_MODE, {1}},
        {RID_SYSTEM_SCALE, {1}},
        {RID_MAX_DATA_LENGTH, {1516}},
        {RID_POWER_SAVE, {0}},
        {RID_POWER_SAVE_ALT, {1}},
        {RID_ATIM_WINDOW, {0}},
        {RID_RTS_THRESHOLD, {2432}},
        {RID_RTS_THRESHOLD, {0}},
        {RID_FRAG_THRESHOLD, {2432}},
        {RID_FRAG_THRESHOLD, {256}},
        {RID_TX_RATE_CONTROL, {15}},
        {RID_SUPPORTED_RATES, {15}},
        {RID_BASIC_RATES, {3}},
        {RID_PROMISCUOUS, {0}},
        {RID_HOST_SCAN_OFF, {0}},
        {RID_STATION_NAME, station_name},
        {RID_DESIRED_SSID, Text(0)},
        {RID_OWN_SSID, Text(0)},
        {RID_DEFAULT_KEY_ID, {0}},
        {RID_DEFAULT_KEY0, {0, 0, 0}},
        {RID_WEP_FLAGS, {0x90}},
        {RID_KEY_PRESENCE, {0xF}},
        {RID_BEACON_PERIOD, {100}},
        {RID_OWN_CHANNEL, {1}},
        {RID_OWN_CHANNEL, {11}},
        {RID_ROAMING_MODE, {3}},
        {RID_PORT_TYPE, {1}},
        {RID_HOST_SCAN_REQUEST, {0xFFFF, 2}},
        {RID_MULTICAST_LIST, {}},
    };
    // One card takes the whole sequence, so order counts: the supported rates become 15 before the
    // basic rates 3, which must lie within them, are written. A repeated id tries both ends of a
    // range, as with fragmentation at 2432 and then 256.
    CardHost host;
    for (const auto& [rid, words] : writes) {
        EXPECT_EQ(host.WriteRecord(rid, words), kSuccess) << std::hex << rid;
    }
}

TEST(StrictRecords, BasicRatesMustBeAmongTheSupported) {
    CardHost host;
    // The rates are bit masks. With 0x3 supported, 0x4 shares no bit with it and is refused, while
    // 0x2 lies inside it. ASSERT is used because the later results mean nothing if this write
    // fails.
    ASSERT_EQ(host.WriteRecord(RID_SUPPORTED_RATES, {0x3}), kSuccess);
    EXPECT_EQ(host.WriteRecord(RID_BASIC_RATES, {0x4}), kRefused);
    EXPECT_EQ(host.WriteRecord(RID_BASIC_RATES, {0x2}), kSuccess);
}

TEST(StrictRecords, ChannelMustBeOnTheMachinesChannelList) {
    CardProfile profile;
    // Channel n is bit n - 1, so 0x2000, which is bit 13, stands for channel 14. Channel 1 would
    // need bit 0 and is refused, though the default list takes it.
    profile.channel_mask = 0x2000;  // channel 14 only
    CardHost host(profile);
    EXPECT_EQ(host.WriteRecord(RID_OWN_CHANNEL, {1}), kRefused);
    EXPECT_EQ(host.WriteRecord(RID_OWN_CHANNEL, {14}), kSuccess);
}

// The firmware's own IBSS came with station level 5; older ones leave IBSS to the host.
TEST(StrictRecords, FirmwareIbssNeedsStationLevel5) {
    // The range covers the last level without IBSS, 4, and those from 5 up to 8. The level is
    // fixed when the host is built, so each one needs its own.
    for (std::uint16_t level = 4; level <= 8; ++level) {
        CardProfile profile;
        profile.station_supplier.top = level;
        CardHost host(profile);
        EXPECT_EQ(host.WriteRecord(RID_PORT_TYPE, {0}), level >= 5 ? kSuccess : kRefused) << level;
        // Port type 4 does not depend on the level, which shows that the refusal at level 4
        // concerns type 0 alone.
        EXPECT_EQ(host.WriteRecord(RID_PORT_TYPE, {4}), kSuccess) << level;
    }
}

TEST(StrictRecords, RecordTheFirmwareLacksCannotBeWritten) {
    CardProfile profile;
    // An empty optional removes the record, whereas a missing map entry leaves the default. The
    // value 1 written below is one the default card accepts, so the error can only come from the
    // missing record.
    profile.record_overrides[RID_PREAMBLE_MODE] = std::nullopt;
    CardHost host(profile);
    EXPECT_EQ(host.WriteRecord(RID_PREAMBLE_MODE, {1}), kMissing);
    EXPECT_FALSE(host.card.Inspect().Record(RID_PREAMBLE_MODE));
}

TEST(RefusedRecordWrites, RefuseAnyValueOfTheirRecordsInEitherMode) {
    for (const bool strict : {true, false}) {
        CardProfile profile;
        profile.strict_record_checks = strict;
        CardHost host(profile);
        // The fault names records, not values, and is set after the card is built. Lax mode would
        // otherwise commit the 2, so the fault has to be tested before the strict setting lets a
        // write through.
        host.card.Faults().refused_record_writes = {RID_SYSTEM_SCALE};
        EXPECT_EQ(host.WriteRecord(RID_SYSTEM_SCALE, {2}), kRefused);
        EXPECT_EQ(host.card.Inspect().Record(RID_SYSTEM_SCALE), (Words{1}));
        // A record that is not in the fault list still takes writes on the same card.
        EXPECT_EQ(host.WriteRecord(RID_ATIM_WINDOW, {2}), kSuccess);
    }
}

TEST(Privacy, FirmwareWithoutItHasNoWepRecords) {
    const std::uint16_t wep_records[] = {RID_DEFAULT_KEY0, RID_DEFAULT_KEY0 + 3, RID_DEFAULT_KEY_ID,
                                         RID_WEP_FLAGS, RID_KEY_PRESENCE};
    for (const bool strict : {true, false}) {
        CardProfile profile;
        profile.privacy_implemented = false;
        profile.strict_record_checks = strict;
        CardHost host(profile);
        EXPECT_EQ(host.ReadRecord(RID_PRIVACY_IMPLEMENTED), (Words{0}));
        for (const std::uint16_t rid : wep_records) {
            EXPECT_EQ(host.ReadRecord(rid), std::nullopt) << std::hex << rid;
            // The answer is kMissing in lax mode as well, although that mode creates an unknown id
            // such as 0xFC50. Three words would be the wrong length for RID_WEP_FLAGS, yet strict
            // mode also says missing, so existence is decided before length.
            EXPECT_EQ(host.WriteRecord(rid, {0, 0, 0}), kMissing) << std::hex << rid;
            EXPECT_FALSE(host.card.Inspect().Record(rid)) << std::hex << rid;
        }
    }
    CardProfile profile;
    profile.privacy_implemented = false;
    CardHost host(profile);
    // The lack of privacy also narrows a record that remains: authentication 2 is refused and 1
    // still passes. This uses a strict card, as lax mode is not expected to check values.
    EXPECT_EQ(host.WriteRecord(RID_AUTHENTICATION, {2}), kRefused);
    EXPECT_EQ(host.WriteRecord(RID_AUTHENTICATION, {1}), kSuccess);
}

TEST(Privacy, KeysAreWriteOnlyButKeptForTheDump) {
    CardHost host;
    // A 13-byte key, 11 22 33 and so on up to DD, with the low byte first in each word. The high
    // byte of the last word is padding.
    const Words key = {0x2211, 0x4433, 0x6655, 0x8877, 0xAA99, 0xCCBB, 0x00DD};
    ASSERT_EQ(host.WriteRecord(RID_DEFAULT_KEY0 + 1, key), kSuccess);
    // The host gets zeros in place of the key, but as many words as were written, so the length
    // can still be read.
    EXPECT_EQ(host.ReadRecord(RID_DEFAULT_KEY0 + 1), Words(7, 0));
    EXPECT_EQ(host.card.Inspect().Record(RID_DEFAULT_KEY0 + 1), key);
    // The other WEP records read back as written.
    ASSERT_EQ(host.WriteRecord(RID_WEP_FLAGS, {0x91}), kSuccess);
    EXPECT_EQ(host.ReadRecord(RID_WEP_FLAGS), (Words{0x91}));
}

}  // namespace
}  // namespace hvw::card::testing
