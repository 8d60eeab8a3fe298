/*
 * Checks the records a card holds before a host has written to it, and the text form in which
 * records are dumped. Most of these tests build a MacController straight from a scheduler and a
 * profile and look at it through Inspect. The override test needs a CardHost instead, since it
 * sends initialise commands and reads records back as a driver would. Expected values are written
 * as 16-bit words with the first byte in the low half.
 */
#include "card/record_dump.h"
#include "card_fixture.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvw::card::testing {
namespace {

// Every record the system uses is there, with the length the driver checks where it checks one.
TEST(DefaultRecords, CoverEveryRecordTheSystemUses) {
    // Zero cannot clash with a real length, because a record length counts one word besides the
    // data and is 1 even for an empty record.
    constexpr std::uint16_t kAnyLength = 0;
    // Lengths are one more than the number of data words: an address is 3 words and gives 4, a
    // serial number of 6 words gives 7, and a text record of a count word and 16 words of
    // characters gives 18.
    const struct {
        std::uint16_t rid;
        std::uint16_t length;  // L; kAnyLength where the system checks none
    } expected[] = {
        {RID_PORT_TYPE, 2},
        {RID_OWN_MAC_ADDRESS, 4},
        {RID_DESIRED_SSID, 18},
        {RID_OWN_CHANNEL, 2},
        {RID_OWN_SSID, 18},
        {RID_ATIM_WINDOW, 2},
        {RID_SYSTEM_SCALE, 2},
        {RID_MAX_DATA_LENGTH, 2},
        {RID_POWER_SAVE, 2},
        {RID_POWER_SAVE_ALT, 2},
        {RID_STATION_NAME, 18},
        {RID_DEFAULT_KEY_ID, 2},
        {RID_DEFAULT_KEY0, RidRecordLength(0)},  // an empty slot until a key is written
        {RID_DEFAULT_KEY0 + 3, RidRecordLength(0)},
        {RID_WEP_FLAGS, 2},
        {RID_AUTHENTICATION, 2},
        {RID_ROAMING_MODE, 2},
        {RID_BEACON_PERIOD, 2},
        {RID_OWN_BSSID, 4},
        {RID_MULTICAST_LIST, RidMulticastListLength(0)},
        {RID_FRAG_THRESHOLD, 2},
        {RID_RTS_THRESHOLD, 2},
        {RID_TX_RATE_CONTROL, 2},
        {RID_PROMISCUOUS, 2},
        {RID_PREAMBLE_MODE, 2},
        {RID_BASIC_RATES, 2},
        {RID_SUPPORTED_RATES, 2},
        {RID_KEY_PRESENCE, 2},
        {RID_HOST_SCAN_OFF, 2},
        {RID_HOST_SCAN_REQUEST, 3},
        {RID_SCAN_REQUEST, 19},
        {RID_DOWNLOAD_BUFFER, 4},
        {RID_PRIMARY_IDENTITY, 5},
        {RID_PRIMARY_SUPPLIER_RANGE, 6},
        {RID_MAC_IDENTITY, 5},
        {RID_SERIAL_NUMBER, 7},
        {RID_MODEM_SUPPLIER_RANGE, 6},
        {RID_CONTROLLER_SUPPLIER_RANGE, 6},
        {RID_CHANNEL_LIST, 2},
        {RID_REGULATORY_DOMAIN, 3},
        {RID_STATION_IDENTITY, 5},
        {RID_STATION_SUPPLIER_RANGE, 6},
        {RID_MODEM_ACTOR_RANGE, 6},
        {RID_CONTROLLER_ACTOR_RANGE, 6},
        {RID_PORT_STATUS, 2},
        {RID_CURRENT_BSSID, 4},
        {RID_COMMS_QUALITY, kAnyLength},
        {RID_CURRENT_TX_RATE, kAnyLength},
        {RID_PRIVACY_IMPLEMENTED, 2},
        {RID_DBM_QUALITY, kAnyLength},
        {RID_AUTH_STATE, kAnyLength},
        {RID_PHY_TYPE, 2},
        {RID_CURRENT_CHANNEL, 2},
        {RID_BUILD_SEQUENCE, 3},
        {RID_FIRMWARE_ID, kAnyLength},
    };
    // Declared before the card so that it is destroyed after it.
    sim::Scheduler scheduler;
    const MacController card(scheduler, CardProfile{});
    for (const auto& [rid, length] : expected) {
        const auto words = card.Inspect().Record(rid);
        // ASSERT ends the test here, because the size below is read through the optional, which
        // must not be empty.
        ASSERT_TRUE(words) << std::hex << rid;
        if (length != kAnyLength) {
            EXPECT_EQ(RidRecordLength(static_cast<std::uint16_t>(words->size())), length)
                << std::hex << rid;
        }
    }
}

TEST(DefaultRecords, CarryTheProfile) {
    CardProfile profile;
    // Bytes pair up low byte first, so 00 11 becomes 0x1100 and 44 55 becomes 0x5544.
    profile.mac_address = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // Eleven characters, an odd number on purpose: they fill five words and half of a sixth, where
    // K (0x4B) sits in the low byte and the high byte is zero, giving 0x004B.
    profile.serial_number = "ABCDEFGHIJK";
    profile.station_supplier.top = 4;
    profile.mac_identity.major = 1;
    profile.channel_mask = 0x1FFF;
    profile.regulatory_domain = 0x30;
    // Seven characters after the leading zero word: S and T give 0x5453, A and the dot 0x2E41, b
    // and i 0x6962, and the last n is padded to 0x006E.
    profile.firmware_id_text = "STA.bin";
    sim::Scheduler scheduler;
    const MacController card(scheduler, profile);

    using Words = std::vector<std::uint16_t>;
    EXPECT_EQ(card.Inspect().Record(RID_OWN_MAC_ADDRESS), (Words{0x1100, 0x3322, 0x5544}));
    EXPECT_EQ(card.Inspect().Record(RID_SERIAL_NUMBER),
              (Words{0x4241, 0x4443, 0x4645, 0x4847, 0x4A49, 0x004B}));
    // The top of a supplier range is the last of its five data words, at index 4. Using at makes a
    // record that is too short throw instead of reading past its end.
    EXPECT_EQ(card.Inspect().Record(RID_STATION_SUPPLIER_RANGE)->at(4), 4);
    EXPECT_EQ(card.Inspect().Record(RID_MAC_IDENTITY)->at(2), 1);
    EXPECT_EQ(card.Inspect().Record(RID_CHANNEL_LIST), (Words{0x1FFF}));
    EXPECT_EQ(card.Inspect().Record(RID_REGULATORY_DOMAIN), (Words{1, 0x30}));
    // The identity text follows the first zero word.
    EXPECT_EQ(card.Inspect().Record(RID_FIRMWARE_ID), (Words{0, 0x5453, 0x2E41, 0x6962, 0x006E}));
}

TEST(DefaultRecords, CarryTheMachinesFirmware) {
    for (std::uint16_t level = 4; level <= 8; ++level) {
        CardProfile profile;
        profile.station_supplier.top = level;
        // The primary level runs from 1 to 5 while the station level runs from 4 to 8. They differ
        // in each round, so a card that mixed up the two ranges would fail.
        profile.primary_supplier.top = level - 3;
        profile.phy_type = 1;
        profile.privacy_implemented = false;
        sim::Scheduler scheduler;
        const MacController card(scheduler, profile);
        EXPECT_EQ(card.Inspect().Record(RID_STATION_SUPPLIER_RANGE)->at(4), level);
        EXPECT_EQ(card.Inspect().Record(RID_PRIMARY_SUPPLIER_RANGE)->at(4), level - 3);
        EXPECT_EQ(card.Inspect().Record(RID_PHY_TYPE), (std::vector<std::uint16_t>{1}));
        EXPECT_EQ(card.Inspect().Record(RID_PRIVACY_IMPLEMENTED), (std::vector<std::uint16_t>{0}));
    }
}

// Missing and short records stay as the machine says through every initialise.
TEST(RecordOverrides, ReplaceOrRemoveRecordsForGood) {
    using Words = std::vector<std::uint16_t>;
    const struct {
        std::uint16_t rid;
        // Here an empty optional is both the override to install and the answer expected from
        // ReadRecord, so one comparison serves short and missing records alike.
        std::optional<Words> words;  // none: the firmware lacks it
    } cases[] = {
        {RID_REGULATORY_DOMAIN, Words{1}},         // too short for its domain word
        {RID_CHANNEL_LIST, Words{0}},              // no channels
        {RID_STATION_IDENTITY, Words{0x33, 1}},    // short identity
        {RID_FIRMWARE_ID, Words{0x5648, 0x0057}},  // text without the zero word
        {RID_SERIAL_NUMBER, std::nullopt},
        {RID_PRIVACY_IMPLEMENTED, std::nullopt},
        {RID_BUILD_SEQUENCE, std::nullopt},
    };
    for (const auto& c : cases) {
        CardProfile profile;
        profile.record_overrides[c.rid] = c.words;
        CardHost host(profile);
        // The first run reads the record before this loop has sent an initialise, the second after
        // one. An override applied only when the card is built would fail in the second run if
        // initialise restored the defaults.
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(host.ReadRecord(c.rid), c.words) << std::hex << c.rid << " run " << run;
            // The expected status is the command code itself, with no error bits added.
            EXPECT_EQ(host.Command(CMD_INITIALIZE), CMD_INITIALIZE);
        }
        // The other records are untouched.
        EXPECT_EQ(host.card.Inspect().Record(RID_PORT_TYPE), (Words{1}));
    }
}

TEST(RecordDump, OneSortedLinePerRecordInLowerCaseHex) {
    // The records are listed out of order to show that the lines are sorted by id. Ids and words
    // are padded to four digits, so 0x00CD prints as 00cd. The space belongs to the word that
    // follows it, so an empty record ends at its colon.
    const RecordMap records = {
        {0xFD40, {0x0001}},
        {0xFC80, {}},
        {0xFC01, {0xAB00, 0x00CD, 0xEFEF}},
    };
    EXPECT_EQ(RecordDumpLines(records), (std::vector<std::string>{
                                            "fc01: ab00 00cd efef",
                                            "fc80:",
                                            "fd40: 0001",
                                        }));
}

}  // namespace
}  // namespace hvw::card::testing
