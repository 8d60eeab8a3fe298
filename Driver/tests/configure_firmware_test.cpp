/*
 * Checks what the adapter does with the card when it starts and restarts. Parameters must end up
 * in the card's records, facts read from the card must end up in the adapter context, and failing
 * steps must show as bits in two 32-bit words of one error log entry. Most checks are tables of
 * rows that share one test body: the body prepares a machine, calls Start, then compares.
 * Parameters, altered records and faults have to be in place before Start, because configuration
 * runs inside it. The last tests cover restarts and choices that depend on several inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <variant>

#include "hvxwnds/restart.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_ids.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using hvw::card::CardProfile;
using Words = std::vector<std::uint16_t>;
using Value = std::variant<std::string, DWORD>;
using Values = std::vector<std::pair<std::string, Value>>;

void SetValues(TestMachine& machine, const Values& values) {
    for (const auto& [name, value] : values) {
        // get_if yields null for a DWORD, so the std::get in the other branch cannot throw.
        if (const std::string* text = std::get_if<std::string>(&value)) {
            machine.SetString(name, *text);
        } else {
            machine.SetDword(name, std::get<DWORD>(value));
        }
    }
}

// {length n, 32 text bytes as 16 words}.
Words TextRecord(const std::string& text) {
    // One length word plus 32 / 2 text words; unused words stay zero. The text may have at most 32
    // characters, since a 33rd would index past the vector.
    Words words(17, 0);
    words[0] = static_cast<std::uint16_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Even positions fill the low byte, odd ones the high byte: "lab-7" gives 5, 0x616C,
        // 0x2D62, 0x0037 and then zeros. The cast to unsigned char keeps a character above 0x7F
        // from sign-extending into the neighbouring byte.
        words[1 + i / 2] |=
            static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) << (i % 2 * 8));
    }
    return words;
}

// The failure words a and b come first; the trailing 9 and 1 are the same for every configuration
// entry expected here.
std::vector<ULONG> ConfigurationEntry(ULONG a, ULONG b) {
    return {a, b, 9, 1};
}

// One parameter setup and the full record it must produce. The name becomes part of the test's
// name, so it has to be unique in the table and purely alphanumeric. The last member may be left
// out, in which case the card keeps the stock bridge profile.
struct RecordCase {
    const char* name;
    Values values;
    std::uint16_t rid;
    Words expected;
    std::function<void(CardProfile&)> firmware = [](CardProfile&) {};
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// a dump of its bytes.
void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordWritten : public ::testing::TestWithParam<RecordCase> {};

// Each parameter reaches the record the firmware runs on, and nothing is logged.
TEST_P(RecordWritten, FromItsParameter) {
    const RecordCase& c = GetParam();
    CardProfile profile = BridgeProfile();
    // The profile is changed before the machine is built from it; the parameters follow before
    // Start reads them.
    c.firmware(profile);
    TestMachine machine(profile);
    SetValues(machine, c.values);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Compared as an optional, so the record has to exist and match in both length and content.
    EXPECT_EQ(machine.card.Inspect().Record(c.rid), std::optional<Words>(c.expected));
    EXPECT_TRUE(machine.host.ErrorLog().empty());
}

// Sets the top of the station supplier range, which the driver takes as the station firmware
// level. The authentication rows use it to land on either side of the step between 5 and 6.
void StationLevel(CardProfile& profile, std::uint16_t level) {
    profile.station_supplier.top = level;
}

// Rows without values pin the defaults. PSMode 2 writes 1 to both power save records, while 3
// writes 0. AuthentAlg counts only when WepReq is 1: without WEP the record is 1 whatever was
// chosen, and with WEP but no choice it is 3 at level 6 and 2 at level 5. "any" in any case
// becomes an empty SSID, but "ANY1" and "AN" are kept as text. Address bytes pair up low byte
// first, so 02 AA becomes 0xAA02.
INSTANTIATE_TEST_SUITE_P(
    Parameters, RecordWritten,
    ::testing::Values(
        RecordCase{"SystemScale", {{"APDensity", "3"}}, RID_SYSTEM_SCALE, {3}},
        RecordCase{"MaxDataLengthIsFixed", {}, RID_MAX_DATA_LENGTH, {1516}},
        RecordCase{"PowerSaveOn", {{"PSMode", "2"}}, RID_POWER_SAVE, {1}},
        RecordCase{"PowerSaveAltOn", {{"PSMode", "2"}}, RID_POWER_SAVE_ALT, {1}},
        RecordCase{"PowerSaveOnBatteryIsOff", {{"PSMode", "3"}}, RID_POWER_SAVE, {0}},
        RecordCase{"AtimWindow", {{"ATIMWindow", "50"}}, RID_ATIM_WINDOW, {50}},
        RecordCase{"RtsThreshold", {{"RTSThresh", "500"}}, RID_RTS_THRESHOLD, {500}},
        RecordCase{"FragThreshold", {{"FragThresh", "1000"}}, RID_FRAG_THRESHOLD, {1000}},
        RecordCase{"TxRate", {{"TxRate", "4"}}, RID_TX_RATE_CONTROL, {4}},
        RecordCase{"SupportedRates", {{"SupportedRates", "7"}}, RID_SUPPORTED_RATES, {7}},
        RecordCase{"BasicRates", {{"BasicRates", "1"}}, RID_BASIC_RATES, {1}},
        RecordCase{"PromiscuousOff", {}, RID_PROMISCUOUS, {0}},
        RecordCase{"HostScanOff", {}, RID_HOST_SCAN_OFF, {0}},
        RecordCase{"PreambleMode", {{"PreambleMode", "2"}}, RID_PREAMBLE_MODE, {2}},
        RecordCase{"PreambleModeZeroIsNotWritten", {{"PreambleMode", "0"}}, RID_PREAMBLE_MODE, {0}},
        RecordCase{
            "StationName", {{"StationName", "lab-7"}}, RID_STATION_NAME, TextRecord("lab-7")},
        RecordCase{"StationNameDefault", {}, RID_STATION_NAME, TextRecord("ZIRCA-CE")},
        RecordCase{"StationNameOf40CharactersKeeps32",
                   {{"StationName", std::string(40, 'n')}},
                   RID_STATION_NAME,
                   TextRecord(std::string(32, 'n'))},
        RecordCase{"SsidAnyInAnyCaseIsEmpty", {{"SSID", "aNy"}}, RID_DESIRED_SSID, TextRecord("")},
        RecordCase{"SsidDefaultIsAny", {}, RID_DESIRED_SSID, TextRecord("")},
        RecordCase{"SsidAny1AsItStands", {{"SSID", "ANY1"}}, RID_DESIRED_SSID, TextRecord("ANY1")},
        RecordCase{"SsidAnAsItStands", {{"SSID", "AN"}}, RID_DESIRED_SSID, TextRecord("AN")},
        RecordCase{"EmptySsidIsEmpty", {{"SSID", ""}}, RID_DESIRED_SSID, TextRecord("")},
        RecordCase{
            "OwnSsidIsTheDesiredOne", {{"SSID", "office"}}, RID_OWN_SSID, TextRecord("office")},
        RecordCase{"OpenAuthenticationWithoutWep",
                   {{"WepReq", "0"}, {"AuthentAlg", "2"}},
                   RID_AUTHENTICATION,
                   {1}},
        RecordCase{"ChosenAuthenticationWithWep",
                   {{"WepReq", "1"}, {"AuthentAlg", "2"}},
                   RID_AUTHENTICATION,
                   {2}},
        RecordCase{"AutomaticAuthenticationLevel6IsBoth",
                   {{"WepReq", "1"}},
                   RID_AUTHENTICATION,
                   {3},
                   [](CardProfile& p) { StationLevel(p, 6); }},
        RecordCase{"AutomaticAuthenticationLevel5IsSharedKey",
                   {{"WepReq", "1"}},
                   RID_AUTHENTICATION,
                   {2},
                   [](CardProfile& p) { StationLevel(p, 5); }},
        RecordCase{"OverrideAddress",
                   {{"NetworkAddress", "02AABBCCDDEE"}},
                   RID_OWN_MAC_ADDRESS,
                   {0xAA02, 0xCCBB, 0xEEDD}}),
    [](const auto& info) { return std::string(info.param.name); });

// A fault to plant and the two failure words it must lead to. Both words zero means that the step
// is allowed to fail silently and no entry is expected.
struct FailureCase {
    const char* name;
    std::function<void(TestMachine&)> fault;
    ULONG a;
    ULONG b;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// The lambda captures rid by value because it runs long after this function has returned, when the
// row's test is executed. A refused write leaves the record readable, so only the writing step
// fails.
std::function<void(TestMachine&)> Refuse(std::uint16_t rid) {
    return [rid](TestMachine& m) { m.card.Faults().refused_record_writes.insert(rid); };
}

// Removes the record altogether, which makes reading it fail. Compare Override, where the read
// works but the content is unusable.
std::function<void(TestMachine&)> Missing(std::uint16_t rid) {
    return [rid](TestMachine& m) { m.card.Firmware().RemoveRecord(rid); };
}

// Replaces the record's words, so that a row can supply too few, too many or out-of-range ones.
std::function<void(TestMachine&)> Override(std::uint16_t rid, Words words) {
    return [rid, words](TestMachine& m) { m.card.Firmware().SetRecord(rid, words); };
}

// A non-zero result makes the command fail although it completes. With times at 1 the fault is
// used up by the first command, and later ones of the same code succeed; a lasting fault would
// leave no transmit buffers at all.
hvw::card::CommandFault UnconfirmedOnce() {
    hvw::card::CommandFault fault;
    fault.result = 6;
    fault.times = 1;
    return fault;
}

class ConfigurationFailure : public ::testing::TestWithParam<FailureCase> {};

// A failing step sets its bits, the rest still runs and the adapter comes up; the words are
// logged in a single entry.
TEST_P(ConfigurationFailure, SetsItsBitsInTheOneEntry) {
    const FailureCase& c = GetParam();
    TestMachine machine;
    // The fault goes in after construction, on a machine with the default profile, and before
    // Start.
    c.fault(machine);
    // Start reports success even when steps failed; the log entry is the only sign of them checked
    // here.
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const auto entries = machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE);
    // No failure bits means no entry at all, not an entry with two zero words.
    if (c.a == 0 && c.b == 0) {
        EXPECT_TRUE(entries.empty());
    } else {
        EXPECT_EQ(entries, (std::vector<std::vector<ULONG>>{ConfigurationEntry(c.a, c.b)}));
    }
    // The list above is filtered by error code, so the total is compared too: an entry with
    // another code would make it larger.
    EXPECT_EQ(machine.host.ErrorLog().size(), entries.size());
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
    // Two rather than three, because the row with the unconfirmed allocation ends up one buffer
    // short.
    EXPECT_GE(machine.card.Inspect().AllocatedBuffers(), 2u);  // later steps ran
}

// A missing record often sets two bits where a malformed one sets only the second: a missing
// domain gives 0x20000 | 0x40000 = 0x60000, a domain count of zero just 0x40000. The download
// buffer has a single bit for both. The first word runs out at 0x80000000 with the supported
// rates, so the basic rates open the second word at 0x1. A missing primary range and a refused own
// SSID leave both words at zero.
INSTANTIATE_TEST_SUITE_P(
    Steps, ConfigurationFailure,
    ::testing::Values(
        FailureCase{"None", [](TestMachine&) {}, 0, 0},
        FailureCase{"DownloadBufferMissing", Missing(RID_DOWNLOAD_BUFFER), 0x1, 0},
        FailureCase{"DownloadBufferShort", Override(RID_DOWNLOAD_BUFFER, {1, 2}), 0x1, 0},
        FailureCase{"PrimaryRangeMissingIsNoFailure", Missing(RID_PRIMARY_SUPPLIER_RANGE), 0, 0},
        FailureCase{"StationRangeMissing", Missing(RID_STATION_SUPPLIER_RANGE), 0x4, 0},
        FailureCase{"StationIdentityMissing", Missing(RID_STATION_IDENTITY), 0x18, 0},
        FailureCase{"StationIdentityShort", Override(RID_STATION_IDENTITY, {1, 2, 3}), 0x10, 0},
        FailureCase{"BuildSequenceMissing", Missing(RID_BUILD_SEQUENCE), 0x10, 0},
        FailureCase{"FirmwareIdMissing", Missing(RID_FIRMWARE_ID), 0x60, 0},
        FailureCase{"FirmwareIdEmpty", Override(RID_FIRMWARE_ID, {}), 0x40, 0},
        FailureCase{"PrivacyMissing", Missing(RID_PRIVACY_IMPLEMENTED), 0x180, 0},
        FailureCase{"PrivacyLong", Override(RID_PRIVACY_IMPLEMENTED, {1, 0}), 0x100, 0},
        FailureCase{"AuthenticationRefused", Refuse(RID_AUTHENTICATION), 0x8000, 0},
        FailureCase{"PreambleRefused", Refuse(RID_PREAMBLE_MODE), 0x10000, 0},
        FailureCase{"DomainMissing", Missing(RID_REGULATORY_DOMAIN), 0x60000, 0},
        FailureCase{"DomainCountZero", Override(RID_REGULATORY_DOMAIN, {0, 0x30}), 0x40000, 0},
        FailureCase{"DomainWithoutItsWord", Override(RID_REGULATORY_DOMAIN, {1}), 0x40000, 0},
        FailureCase{"ChannelListMissing", Missing(RID_CHANNEL_LIST), 0x180000, 0},
        FailureCase{"ChannelListZero", Override(RID_CHANNEL_LIST, {0}), 0x100000, 0},
        FailureCase{"PhyTypeMissing", Missing(RID_PHY_TYPE), 0x600000, 0},
        FailureCase{"PhyTypeLong", Override(RID_PHY_TYPE, {2, 0}), 0x400000, 0},
        FailureCase{"SystemScaleRefused", Refuse(RID_SYSTEM_SCALE), 0x800000, 0},
        FailureCase{"MaxDataLengthRefused", Refuse(RID_MAX_DATA_LENGTH), 0x1000000, 0},
        FailureCase{"PowerSaveRefused", Refuse(RID_POWER_SAVE), 0x2000000, 0},
        FailureCase{"PowerSaveAltRefused", Refuse(RID_POWER_SAVE_ALT), 0x4000000, 0},
        FailureCase{"AtimWindowRefused", Refuse(RID_ATIM_WINDOW), 0x8000000, 0},
        FailureCase{"AtimWindowOutOfRange",
                    [](TestMachine& m) { m.SetString("ATIMWindow", "101"); }, 0x8000000, 0},
        FailureCase{"RtsThresholdRefused", Refuse(RID_RTS_THRESHOLD), 0x10000000, 0},
        FailureCase{"FragThresholdRefused", Refuse(RID_FRAG_THRESHOLD), 0x20000000, 0},
        FailureCase{"TxRateRefused", Refuse(RID_TX_RATE_CONTROL), 0x40000000, 0},
        FailureCase{"SupportedRatesRefused", Refuse(RID_SUPPORTED_RATES), 0x80000000, 0},
        FailureCase{"BasicRatesRefused", Refuse(RID_BASIC_RATES), 0, 0x1},
        FailureCase{"PromiscuousRefused", Refuse(RID_PROMISCUOUS), 0, 0x2},
        FailureCase{"HostScanOffRefused", Refuse(RID_HOST_SCAN_OFF), 0, 0x4},
        FailureCase{"StationNameRefused", Refuse(RID_STATION_NAME), 0, 0x8},
        FailureCase{"DesiredSsidRefused", Refuse(RID_DESIRED_SSID), 0, 0x10},
        FailureCase{"OwnSsidRefusedIsNoFailure", Refuse(RID_OWN_SSID), 0, 0},
        FailureCase{"AllocationUnconfirmed",
                    [](TestMachine& m) {
                        // Only the first allocation fails; the buffers after it are still
                        // obtained.
                        m.card.Faults().commands[CMD_ALLOCATE] =
                            UnconfirmedOnce();
                    },
                    0, 0x20},
        FailureCase{"OwnAddressMissing", Missing(RID_OWN_MAC_ADDRESS), 0, 0x40},
        FailureCase{"OverrideAddressRefused",
                    [](TestMachine& m) {
                        // The address must differ from the card's own, otherwise the driver skips
                        // the write and there is nothing to refuse.
                        m.SetString("NetworkAddress", "02AABBCCDDEE");
                        m.card.Faults().refused_record_writes.insert(RID_OWN_MAC_ADDRESS);
                    },
                    0, 0x80},
        FailureCase{"WepKeyIdRefused", Refuse(RID_DEFAULT_KEY_ID), 0x2000, 0},
        FailureCase{"SeveralInOneEntry",
                    [](TestMachine& m) {
                        // Bits of separate steps are combined: the missing channel list gives
                        // 0x180000 in the first word, the two refused writes give 0x1 | 0x8 = 0x9
                        // in the second.
                        m.card.Firmware().RemoveRecord(RID_CHANNEL_LIST);
                        m.card.Faults().refused_record_writes.insert(RID_BASIC_RATES);
                        m.card.Faults().refused_record_writes.insert(RID_STATION_NAME);
                    },
                    0x180000, 0x9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Allocation, UnconfirmedLeavesTwoBuffersFree) {
    TestMachine machine;
    machine.card.Faults().commands[CMD_ALLOCATE] = UnconfirmedOnce();
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const AdapterContext& adapter = machine.Adapter();
    // A normal start yields three buffers; the one whose allocation failed must not be queued.
    EXPECT_EQ(adapter.transmit.tx_free_count, 2);
    // Stops the test here on an empty list, since the next lines dereference head.
    ASSERT_NE(adapter.transmit.tx_free.head, nullptr);
    // Head linked straight to tail means exactly two entries, and different fids mean that one
    // buffer was not queued twice.
    EXPECT_EQ(adapter.transmit.tx_free.head->next, adapter.transmit.tx_free.tail);
    EXPECT_NE(adapter.transmit.tx_free.head->fid, adapter.transmit.tx_free.tail->fid);
}

// Changes to the card's records before Start, and the checks on the adapter context afterwards.
// The check gets a const context, so it can only look.
struct FactsCase {
    const char* name;
    std::function<void(TestMachine&)> firmware;
    std::function<void(const AdapterContext&)> check;
};

void PrintTo(const FactsCase& c, std::ostream* out) {
    *out << c.name;
}

class FirmwareFacts : public ::testing::TestWithParam<FactsCase> {};

TEST_P(FirmwareFacts, ReadAtConfiguration) {
    TestMachine machine;
    // Start reads these records once while configuring, so a change made after it would not show
    // up in the context.
    GetParam().firmware(machine);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    GetParam().check(machine.Adapter());
}

std::string IdText(const AdapterContext& a) {
    const char* text = reinterpret_cast<const char*>(a.card.firmware_id_text);
    // The text array need not hold a terminator when it is full, so the search for one is limited
    // to the array's size.
    return std::string(text, strnlen(text, kFirmwareIdTextBytes));
}

// Words holding `text` two characters a word, without a terminator.
Words Packed(const std::string& text) {
    // Rounds up, so an odd length leaves a zero high byte in the last word: "X.Y" becomes 0x2E58,
    // 0x0059. An even length fills its words completely.
    Words words((text.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        words[i / 2] |=
            static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) << (i % 2 * 8));
    }
    return words;
}

// The driver looks for the identification text behind the first zero word of the record, so test
// texts need one in front.
Words AfterZeroWord(const std::string& text) {
    Words words = Packed(text);
    words.insert(words.begin(), 0);
    return words;
}

// The first row pins what the stock firmware reports, and the others replace single records. The
// fallbacks for domain, channels and PHY type equal the stock values, so those rows must remove or
// spoil the record to prove anything.
INSTANTIATE_TEST_SUITE_P(
    Records, FirmwareFacts,
    ::testing::Values(
        FactsCase{
            "DefaultFirmware", [](TestMachine&) {},
            [](const AdapterContext& a) {
                EXPECT_EQ(a.card.download_buffer_page, 0x0800);
                EXPECT_EQ(a.card.download_buffer_length, 0x2000);
                EXPECT_EQ(a.card.primary_firmware_level, 2);
                EXPECT_EQ(a.card.station_firmware_level, 8);
                EXPECT_EQ(a.card.FirmwareVersionCode, 0x04010700u);  // build 4, 1.7, variant 0
                EXPECT_EQ(IdText(a), "HVW2410A-STA");
                // Compared over exactly 12 bytes, so the check does not depend on a terminator.
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.card.NicSerialNumber), 12),
                          "HVW000000001");
                EXPECT_EQ(a.card.wep_capable, 1);
                EXPECT_EQ(a.card.regulatory_domain, 0x10);
                EXPECT_EQ(a.card.channel_mask, 0x07FF);
                EXPECT_EQ(a.card.phy_type, 2);
            }},
        FactsCase{"MachineFacts",
                  [](TestMachine& m) {
                      // The first word is a count and the domain follows it. A count of 1 with
                      // nothing behind it is treated as no domain.
                      m.card.Firmware().SetRecord(RID_REGULATORY_DOMAIN, {1, 0x30});
                      m.card.Firmware().SetRecord(RID_CHANNEL_LIST, {0x1FFF});
                      m.card.Firmware().SetRecord(RID_PHY_TYPE, {5});
                      m.card.Firmware().SetRecord(RID_STATION_IDENTITY, {0x33, 2, 1, 8});
                      m.card.Firmware().SetRecord(RID_BUILD_SEQUENCE, {1, 0x1F});
                  },
                  [](const AdapterContext& a) {
                      EXPECT_EQ(a.card.regulatory_domain, 0x30);
                      EXPECT_EQ(a.card.channel_mask, 0x1FFF);
                      EXPECT_EQ(a.card.phy_type, 5);
                      // Assembled from two records: the build's second word 0x1F in the top byte,
                      // then the identity's third word 1, fourth word 8 and second word 2.
                      EXPECT_EQ(a.card.FirmwareVersionCode, 0x1F010802u);
                  }},
        FactsCase{"FallbacksWhenMissing",
                  [](TestMachine& m) {
                      m.card.Firmware().RemoveRecord(RID_REGULATORY_DOMAIN);
                      // An empty channel mask would allow no channel, so zero is handled like a
                      // missing record and becomes 0x07FF, the eleven lowest bits.
                      m.card.Firmware().SetRecord(RID_CHANNEL_LIST, {0});
                      m.card.Firmware().RemoveRecord(RID_PHY_TYPE);
                      m.card.Firmware().RemoveRecord(RID_SERIAL_NUMBER);
                  },
                  [](const AdapterContext& a) {
                      EXPECT_EQ(a.card.regulatory_domain, 0x10);
                      EXPECT_EQ(a.card.channel_mask, 0x07FF);
                      EXPECT_EQ(a.card.phy_type, 2);
                      // The serial number has no substitute value; without its record all twelve
                      // bytes are zero.
                      EXPECT_TRUE(std::all_of(a.card.NicSerialNumber, a.card.NicSerialNumber + 12,
                                              [](UCHAR b) { return b == 0; }));
                  }},
        FactsCase{"DomainRecordWithoutItsWordFallsBack",
                  [](TestMachine& m) { m.card.Firmware().SetRecord(RID_REGULATORY_DOMAIN, {1}); },
                  [](const AdapterContext& a) { EXPECT_EQ(a.card.regulatory_domain, 0x10); }},
        FactsCase{"IdTextEndsAtNul",
                  [](TestMachine& m) {
                      // The explicit length 5 keeps the embedded NUL and what follows. Packed, the
                      // text is 0x4241, 0x4300, 0x0044, so the NUL is half of a word and the end
                      // has to be found by byte, not by zero word.
                      m.card.Firmware().SetRecord(RID_FIRMWARE_ID,
                                                  AfterZeroWord(std::string("AB\0CD", 5)));
                  },
                  [](const AdapterContext& a) { EXPECT_EQ(IdText(a), "AB"); }},
        FactsCase{"IdTextAfterTheFirstZeroWord",
                  [](TestMachine& m) {
                      Words words = AfterZeroWord("X.Y");
                      // The record becomes 0x4141, 0x4242, 0, 0x2E58, 0x0059. The words before the
                      // zero are skipped, and the expected "X" shows that a dot ends the text as
                      // well.
                      words.insert(words.begin(), {0x4141, 0x4242});
                      m.card.Firmware().SetRecord(RID_FIRMWARE_ID, words);
                  },
                  [](const AdapterContext& a) { EXPECT_EQ(IdText(a), "X"); }},
        FactsCase{"IdTextStopsAtTheRecordsEnd",
                  [](TestMachine& m) {
                      // Four characters fill both words, so no zero byte follows and only the
                      // record's length can end the text.
                      m.card.Firmware().SetRecord(RID_FIRMWARE_ID, AfterZeroWord("ABCD"));
                  },
                  [](const AdapterContext& a) { EXPECT_EQ(IdText(a), "ABCD"); }},
        FactsCase{"IdTextKeeps33Characters",
                  [](TestMachine& m) {
                      // 40 characters are offered and 33 kept; the rest is dropped without an
                      // error.
                      m.card.Firmware().SetRecord(RID_FIRMWARE_ID,
                                                  AfterZeroWord(std::string(40, 'i')));
                  },
                  [](const AdapterContext& a) { EXPECT_EQ(IdText(a), std::string(33, 'i')); }},
        FactsCase{
            "IdTextWithoutZeroWordIsEmpty",
            [](TestMachine& m) { m.card.Firmware().SetRecord(RID_FIRMWARE_ID, Packed("ABCD")); },
            [](const AdapterContext& a) { EXPECT_EQ(IdText(a), ""); }},
        FactsCase{"NoPrivacy",
                  [](TestMachine& m) { m.card.Firmware().SetRecord(RID_PRIVACY_IMPLEMENTED, {0}); },
                  [](const AdapterContext& a) { EXPECT_EQ(a.card.wep_capable, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Configuration, OldStationFirmwareForcesTheDriverSideIbss) {
    CardProfile profile = BridgeProfile();
    // Level 4 is below the stock level 8, and with network type 0 it makes the driver run the IBSS
    // itself.
    profile.station_supplier.top = 4;
    TestMachine machine(profile);
    machine.SetString("NetworkType", "0");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().station.IBSSInDriver, 1);
    EXPECT_EQ(machine.Adapter().station.port_type, 4u);
    // The driver's own port type is 4, yet the card is enabled with type 1 at this point.
    EXPECT_EQ(machine.card.Inspect().EnabledPortType(),
              std::optional<std::uint16_t>(1));  // scanning
}

TEST(Configuration, OverrideEqualToTheCardsAddressIsNotWrittenAgain) {
    TestMachine machine;
    machine.SetString("NetworkAddress", "024856241001");  // the card's own
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // The address alone would not tell a skipped write from a repeated one, so the command log is
    // searched; the first parameter of an access command is the record id.
    for (const hvw::card::IssuedCommand& command : machine.card.Inspect().CommandLog()) {
        EXPECT_FALSE(command.code == CMD_ACCESS_WRITE && command.params[0] == RID_OWN_MAC_ADDRESS);
    }
    const UCHAR own[] = {0x02, 0x48, 0x56, 0x24, 0x10, 0x01};
    // Skipping the write does not skip the address: the context still has to hold it.
    EXPECT_TRUE(std::equal(own, own + 6, machine.Adapter().station.current_mac_address));
}

TEST(Restart, RadioOffConfiguresThenLeavesTheMacDisabled) {
    TestMachine machine;
    machine.SetString("EnableRadio", "0");
    machine.SetString("StationName", "quiet");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // The name reached the card, so configuration ran in full even though the radio stays off.
    EXPECT_EQ(machine.card.Inspect().Record(RID_STATION_NAME), TextRecord("quiet"));
    EXPECT_FALSE(machine.card.Inspect().PortEnabled());
    EXPECT_EQ(machine.Adapter().link.timer_running, 0);
    EXPECT_EQ(machine.card.Inspect().InterruptEnable(), 0);
    // Starts as TRUE so that the check below passes only if RestartMac ran and returned false.
    BOOLEAN restarted = TRUE;
    machine.Run([&](AdapterContext& a) { restarted = RestartMac(a); });
    EXPECT_FALSE(restarted);
    // Staying down with the radio off is a normal outcome, so it is not logged.
    EXPECT_TRUE(machine.host.ErrorLog().empty());
}

// Every restart starts the card's state afresh: buffers, counters and the BSSID.
TEST(Restart, ResetsTheCardStateAndAllocatesThreeBuffers) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.Run([](AdapterContext& a) {
        // Values that a fresh state does not have, so each check after the restart proves a reset.
        a.transmit.tx_write_counter = 77;
        a.link.tally_sums[5] = 9;
        a.link.current_bssid[0] = 0x42;
        a.link.disconnect_countdown = 3;
        // Inside the lambda a failed ASSERT leaves only the lambda; the checks after Run are still
        // executed.
        ASSERT_TRUE(RestartMac(a));
        // The write counter begins at 1, not 0, and the disconnect countdown rests at -1, since 0
        // would be a count.
        EXPECT_EQ(a.transmit.tx_write_counter, 1);
        EXPECT_EQ(a.link.tally_sums[5], 0u);
        EXPECT_EQ(a.link.current_bssid[0], 0);
        EXPECT_EQ(a.link.disconnect_countdown, -1);
        EXPECT_EQ(a.transmit.tx_free_count, 3);
        EXPECT_EQ(a.transmit.tx_used.head, nullptr);
        EXPECT_EQ(a.link.timer_running, 1);
    });
    // Start and the restart each allocated three buffers. A total of 3 on the card, not 6, shows
    // that the first set was released.
    EXPECT_EQ(machine.card.Inspect().AllocatedBuffers(), 3u);
    EXPECT_TRUE(machine.Violations().empty());
}

}  // namespace
}  // namespace hvxwnds::testing
