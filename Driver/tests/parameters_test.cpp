/*
 * Checks how configuration values, stored as texts or numbers, end up in the adapter's bus,
 * station, key, transmit and IBSS fields. The table-driven test sets a case's values on a
 * TestMachine, starts it, hands the live adapter to the case's check, then halts and looks for
 * leaks. Values must be in place before Start, because the adapter reads its configuration while
 * starting. The checks cover defaults, clamping and the fields derived from the stored values.
 * Separate tests cover the Windows family flag, hexadecimal resource rows, a failed text
 * allocation and the row counter.
 */
#include "hvxwnds/parameters.h"

#include <gtest/gtest.h>

#include <variant>

#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using hvw::win32::WindowsVersion;
using Value = std::variant<std::string, DWORD>;

// Expected as the third value of the error entry logged when a parameter text gets no memory.
constexpr ULONG kParm = 0x4D524150;

// Copies by the stored length, not up to a terminator, so a text holding one zero byte stays
// distinct from an empty one.
std::string Text(const CountedText& text) {
    return std::string(reinterpret_cast<const char*>(text.text), text.length);
}

// The type of a value picks how it is stored: a quoted literal becomes a string value, DWORD{20} a
// numeric one. Names left out of values are absent from the configuration, so the check sees their
// defaults.
struct ParameterCase {
    const char* name;
    std::vector<std::pair<std::string, Value>> values;
    std::function<void(const AdapterContext&)> check;
};

void PrintTo(const ParameterCase& c, std::ostream* out) {
    *out << c.name;
}

struct FamilyCase {
    WindowsVersion family;
    const char* name;
};

void PrintTo(const FamilyCase& c, std::ostream* out) {
    *out << c.name;
}

// The parameter pairs a row of kCases with a Windows family, and the check is the same for both
// families.
class StationParameters : public ::testing::TestWithParam<std::tuple<ParameterCase, FamilyCase>> {};

// Each case reads the same on the 8-bit texts of Windows 9x and the UTF-16 texts of NT.
TEST_P(StationParameters, ReadAsTheTableSays) {
    const auto& [c, family] = GetParam();
    // A firmware that takes every value and has no WEP: the configuration neither refuses the
    // clamped values nor builds keys in the work area, so the checks see what the reader stored.
    hvw::card::CardProfile profile = BridgeProfile();
    profile.strict_record_checks = false;
    profile.privacy_implemented = false;
    TestMachine machine(profile, family.family);
    for (const auto& [name, value] : c.values) {
        if (const std::string* text = std::get_if<std::string>(&value)) {
            machine.SetString(name, *text);
        } else {
            machine.SetDword(name, std::get<DWORD>(value));
        }
    }
    // An assertion, because the check below reads adapter fields that mean nothing after a failed
    // start.
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    c.check(machine.Adapter());
    // Clamped, malformed and ignored values must not leave an entry in the error log; the adapter
    // just starts with what it settled on.
    EXPECT_TRUE(machine.host.ErrorLog().empty());
    // The leak check needs the halt first, since a running adapter still holds its memory.
    machine.Halt();
    EXPECT_TRUE(machine.NothingLeaked());
}

// The name becomes part of the test name, so it must be unique in the table and made of letters,
// digits or underscores.
const ParameterCase kCases[] = {
    {"Defaults",
     {},
     [](const AdapterContext& a) {
         EXPECT_EQ(a.card.BusType, 5);
         EXPECT_EQ(a.card.SlotNumber, 8u);
         EXPECT_EQ(a.station.APDensity, 1);
         EXPECT_EQ(a.station.DSChannel, 11u);
         EXPECT_EQ(a.station.NetworkType, 1);
         EXPECT_EQ(a.station.RTSThresh, 2432u);
         EXPECT_EQ(a.station.FragThresh, 2432u);
         EXPECT_EQ(Text(a.station.desired_ssid), "ANY");
         EXPECT_EQ(Text(a.station.station_name), "ZIRCA-CE");
         EXPECT_EQ(a.station.TxRate, 15u);
         EXPECT_EQ(Text(a.station.VendorDesc), "Halvex HVW2410A WLAN PCI adapter PC Card");
         EXPECT_EQ(a.station.PSMode, 1);
         EXPECT_EQ(a.station.Encapsulation, 1);
         EXPECT_EQ(a.station.WepReq, 0);
         EXPECT_EQ(a.station.DefaultKeyId, 1);
         // An absent text of this kind reads as one zero byte with length 1, unlike a text stored
         // as empty, which has length 0 (see the StationName case below).
         EXPECT_EQ(Text(a.station.DefaultKeys), std::string(1, '\0'));
         EXPECT_EQ(Text(a.station.ProfileID), std::string(1, '\0'));
         EXPECT_EQ(Text(a.station.EsarHpsSap), std::string(1, '\0'));
         EXPECT_EQ(a.station.ATIMWindow, 0);
         EXPECT_EQ(a.station.ListenInterval, 3);
         EXPECT_EQ(a.station.AuthentAlg, 0xFFFF);
         EXPECT_EQ(a.station.DecryptInDriver, 1);
         EXPECT_EQ(a.station.EncryptInDriver, 1);
         EXPECT_EQ(a.station.WEPFactor, 0);
         EXPECT_EQ(a.station.PreambleMode, 1);
         EXPECT_EQ(a.station.UseAuxPortPatch, 0);
         EXPECT_EQ(a.station.EnableRadio, 1u);
         EXPECT_EQ(a.station.IBSSInDriver, 0);
         EXPECT_EQ(a.station.BeaconPeriod, 100);
         EXPECT_EQ(a.station.BasicRates, 3);
         EXPECT_EQ(a.station.SupportedRates, 15);
         EXPECT_EQ(a.station.port_type, 1u);
         // From here on the fields are mostly derived rather than read: with WepReq 0 the key
         // length is 5 bytes, and DefaultKeyId 1 becomes the zero-based index 0.
         EXPECT_EQ(a.keys.key_length, 5u);
         EXPECT_EQ(a.keys.exclude_unencrypted, 0);
         EXPECT_EQ(a.keys.wep_flags, 0);
         EXPECT_EQ(a.transmit.iv_change_limit, 1u);
         EXPECT_EQ(a.keys.default_key_index, 0);
         EXPECT_EQ(a.ibss.ibss_fixed_rate, 0);
         EXPECT_EQ(a.ibss.ibss_default_basic_rate, 22);
         // The OR is zero only if both the first and the last address byte are zero, so one
         // comparison covers both ends.
         EXPECT_EQ(a.station.override_mac_address[0] | a.station.override_mac_address[5], 0);
     }},
    {"LimitsClamp",
     {{"DSChannel", "0"},
      {"FragThresh", "100"},
      {"RTSThresh", "9999"},
      {"BeaconPeriod", "5000"},
      {"ATIMWindow", "70000"},
      {"DefaultKeyId", "0"}},
     [](const AdapterContext& a) {
         // Values outside the range move to the nearest limit: 0 rises to 1, 100 to 256, and 9999
         // falls to 2432.
         EXPECT_EQ(a.station.DSChannel, 1u);
         EXPECT_EQ(a.station.FragThresh, 256u);
         EXPECT_EQ(a.station.RTSThresh, 2432u);
         EXPECT_EQ(a.station.BeaconPeriod, 1000);
         // The text 70000 must be limited before it is stored in 16 bits; plain truncation would
         // give 70000 - 65536 = 4464.
         EXPECT_EQ(a.station.ATIMWindow, 65535);
         EXPECT_EQ(a.station.DefaultKeyId, 1);
         // The index follows the clamped id, 1 - 1 = 0; taken from the raw 0 it would fall below
         // the first key.
         EXPECT_EQ(a.keys.default_key_index, 0);
     }},
    {"UpperLimitsAndNumbersStoredAsDwords",
     {{"DSChannel", DWORD{20}}, {"DefaultKeyId", DWORD{4}}, {"APDensity", DWORD{3}}},
     [](const AdapterContext& a) {
         // Numeric values pass through the same limits as texts: 20 falls to 14, while 4 is in
         // range and gives key index 4 - 1 = 3.
         EXPECT_EQ(a.station.DSChannel, 14u);
         EXPECT_EQ(a.keys.default_key_index, 3);
         EXPECT_EQ(a.station.APDensity, 3);
     }},
    {"DecimalRowsReadDecimalText",
     {{"DSChannel", " 6"}, {"ListenInterval", "0x10"}, {"TxRate", "abc"}},
     [](const AdapterContext& a) {
         // A leading blank is skipped before the digits.
         EXPECT_EQ(a.station.DSChannel, 6u);
         EXPECT_EQ(a.station.ListenInterval, 0) << "decimal stops at the x";
         EXPECT_EQ(a.station.TxRate, 15u) << "no number reads as absent";
     }},
    {"TextsAsStoredAndEmptyTextsEmpty",
     {{"SSID", "Office"}, {"StationName", ""}, {"DefaultKeys", "0123456789"}},
     [](const AdapterContext& a) {
         EXPECT_EQ(Text(a.station.desired_ssid), "Office");
         // The six characters take indexes 0 to 5, and a terminator follows that the length does
         // not count.
         EXPECT_EQ(a.station.desired_ssid.text[6], 0);
         // An empty stored text replaces the default station name instead of falling back to it,
         // and its buffer still holds a terminator to read.
         EXPECT_EQ(a.station.station_name.length, 0);
         EXPECT_EQ(a.station.station_name.text[0], 0);
         EXPECT_EQ(Text(a.station.DefaultKeys), "0123456789");
     }},
    {"PseudoIbssIsStoredAsThree",
     {{"NetworkType", "2"}},
     [](const AdapterContext& a) {
         // The setting 2 is rewritten to 3 in the station field itself, and the port type follows
         // the rewritten value.
         EXPECT_EQ(a.station.NetworkType, 3);
         EXPECT_EQ(a.station.port_type, 3u);
     }},
    {"IbssInTheDriverWithItsRates",
     {{"NetworkType", "0"}, {"IBSSInDriver", "1"}, {"TxRate", "4"}},
     [](const AdapterContext& a) {
         // NetworkType 0 alone gives port type 0; IBSSInDriver 1 turns it into 4 and also fills
         // the rate fields, where TxRate 4 becomes 11.
         EXPECT_EQ(a.station.port_type, 4u);
         EXPECT_EQ(a.ibss.ibss_fixed_rate, 11);
         EXPECT_EQ(a.ibss.ibss_default_basic_rate, 11);
     }},
    {"IbssRateMasks",
     {{"IBSSInDriver", "1"}, {"TxRate", "3"}},
     [](const AdapterContext& a) {
         EXPECT_EQ(a.station.port_type, 1u) << "infrastructure stays infrastructure";
         // The rates depend on IBSSInDriver and not on the network type: they are set here
         // although NetworkType keeps its default 1.
         EXPECT_EQ(a.ibss.ibss_fixed_rate, 4);
         EXPECT_EQ(a.ibss.ibss_default_basic_rate, 4);
     }},
    {"IbssByTheFirmware",
     {{"NetworkType", "0"}, {"TxRate", "8"}},
     [](const AdapterContext& a) {
         EXPECT_EQ(a.station.port_type, 0u);
         EXPECT_EQ(a.ibss.ibss_fixed_rate, 0) << "rates only for the driver's own IBSS";
     }},
    {"WepDerivations",
     {{"WepReq", "6"}, {"WEPFactor", "2"}},
     [](const AdapterContext& a) {
         // With both settings at 0 these four fields read 5, 0, 0 and 1, as the defaults case
         // shows; WepReq 6 and WEPFactor 2 together move them to 13, 1, 0x40 and 50.
         EXPECT_EQ(a.keys.key_length, 13u);
         EXPECT_EQ(a.keys.exclude_unencrypted, 1);
         EXPECT_EQ(a.keys.wep_flags, 0x40);
         EXPECT_EQ(a.transmit.iv_change_limit, 50u);
     }},
    {"ProfileIdFillsTheWorkAreaUpToItsSize",
     {{"ProfileID", std::string(400, 'p')}},
     [](const AdapterContext& a) {
         // The stored text keeps its 400 characters, while the work area is compared over its full
         // size, so a copy that stopped one byte early would fail.
         EXPECT_EQ(a.station.ProfileID.length, 400);
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.keys.key_text_work_area),
                               kKeyTextWorkAreaBytes),
                   std::string(kKeyTextWorkAreaBytes, 'p'));
     }},
    {"NetworkAddressOfSixBytes",
     {{"NetworkAddress", "02AABBCCDDEE"}},
     [](const AdapterContext& a) {
         // Twelve hex digits make six bytes in the order written. The case after this one gives
         // ten digits, five bytes, and the override must stay zero.
         const UCHAR expected[] = {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
         EXPECT_TRUE(std::equal(expected, expected + 6, a.station.override_mac_address));
     }},
    {"NetworkAddressOfOtherLengthsIgnored",
     {{"NetworkAddress", "02AABBCCDD"}},
     [](const AdapterContext& a) { EXPECT_EQ(a.station.override_mac_address[0], 0); }},
};

// Combine runs the 13 cases on both families, 26 tests in all.
INSTANTIATE_TEST_SUITE_P(
    Table, StationParameters,
    ::testing::Combine(::testing::ValuesIn(kCases),
                       ::testing::Values(FamilyCase{WindowsVersion::kWindows98, "Win9x"},
                                         FamilyCase{WindowsVersion::kWindowsXp, "WinXp"})),
    [](const auto& info) {
        // Gives names such as Defaults_Win9x; the family suffix keeps the two runs of a case
        // apart.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The installation, not the table's default, decides whether the adapter registers with the
// Windows 9x virtual device.
TEST(ParameterReader, OnlyA9xInstallationAsksForTheVirtualDevice) {
    // A fresh machine per family, so no state carries over from the previous start.
    for (const WindowsVersion family :
         {WindowsVersion::kWindows95, WindowsVersion::kWindows98, WindowsVersion::kWindowsMe,
          WindowsVersion::kWindowsNt4, WindowsVersion::kWindows2000, WindowsVersion::kWindowsXp}) {
        TestMachine machine(BridgeProfile(), family);
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
        EXPECT_EQ(machine.Adapter().station.RunningWin9X, hvw::win32::IsWindows9x(family) ? 1 : 0)
            << hvw::win32::DisplayName(family);
        machine.Halt();
    }
}

TEST(ParameterReader, ResourceTableReadsHex) {
    TestMachine machine(IsaProfile());
    // With the resource query failing, the start has to go by the configured port and interrupt,
    // which exposes what the reader made of them.
    machine.host.Knobs().fail_resource_query = true;
    machine.SetString("IoBaseAddress", "0x300");
    // Hexadecimal without a prefix: "a" is 10. A decimal row would find no number here and would
    // stop at the x of "0x300".
    machine.SetString("InterruptNumber", "a");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().card.IoBaseAddress, 0x300u);
    EXPECT_EQ(machine.Adapter().card.InterruptNumber, 10u);
    machine.Halt();
}

TEST(ParameterReader, TextWithoutMemoryLogsAndFails) {
    TestMachine machine;
    // Fails allocations by tag, so the start gets as far as reading its parameters before it runs
    // out of memory.
    machine.host.Knobs().fail_allocation_tag = kParameterTag;
    EXPECT_EQ(machine.Start(), NDIS_STATUS_FAILURE);
    // The first text row is SSID, read by default as the UTF-16 "ANY": 6 bytes and one.
    EXPECT_EQ(machine.ErrorValues(NDIS_ERROR_CODE_OUT_OF_RESOURCES),
              (std::vector<std::vector<ULONG>>{{NDIS_STATUS_FAILURE, 7, kParm, 668}}));
    // No halt comes before this: a failed start has to release by itself what it had taken.
    EXPECT_TRUE(machine.NothingLeaked());
    EXPECT_TRUE(machine.Violations().empty());
}

TEST(ParameterReader, CountsRowsUpToTheEmptyName) {
    // The counts leave out the closing row with the empty name, and a null table counts as zero
    // rows. A row added to a table changes its number here.
    EXPECT_EQ(CountParameterRows(kBusTable), 2u);
    EXPECT_EQ(CountParameterRows(kResourceTable), 2u);
    EXPECT_EQ(CountParameterRows(kStationTable), 30u);
    EXPECT_EQ(CountParameterRows(nullptr), 0u);
}

}  // namespace
}  // namespace hvxwnds::testing
