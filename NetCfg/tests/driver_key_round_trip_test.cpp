// The driver key as the configuration page saves it, read by the driver's own parameter reader
// when the adapter starts.

#include <string>

#include "profile_page.h"
#include "test_machine.h"
#include "win32/registry_api.h"

namespace hvxwcfg {
namespace {

using hvw::win32::WindowsVersion;
using hvxwnds::testing::TestMachine;

// The page's list index and the numbers the driver ends up with are kept apart, because they
// differ: index 2 is expected back as 3 in both driver fields.
struct RoundTripCase {
    const char* name;
    WindowsVersion family;
    int networkTypeIndex;
    UCHAR networkType;  // as the driver keeps it
    ULONG portType;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

// The length alone ends the text here, so nothing depends on a terminator after it.
std::string Text(const hvxwnds::CountedText& text) {
    return std::string(reinterpret_cast<const char*>(text.text), text.length);
}

class DriverKeyRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DriverKeyRoundTrip, TheDriverStartsWithTheSettingsThePageSaved) {
    const RoundTripCase& c = GetParam();
    TestMachine machine(hvxwnds::testing::BridgeProfile(), c.family);
    {
        // The page runs only inside this block, so its scope on the machine's registry has ended
        // before the driver starts.
        const hvw::win32::RegistryScope scope(machine.registry);
        const std::string machine_root = R"(HKEY_LOCAL_MACHINE\)";
        // A search backwards from position 0 can match only there, which makes this a test for the
        // prefix. The cut below drops the prefix's 19 characters unseen, so any other root has to
        // end the test first.
        ASSERT_EQ(machine.key.rfind(machine_root, 0), 0u) << machine.key;
        ProfilePage page;
        page.Open(machine.key.substr(machine_root.size()));
        page.Type("Office");
        page.fields.ssid = "office-net";
        page.fields.channel = 6;
        page.fields.rateIndex = 3;
        page.fields.powerSaveIndex = 1;
        page.fields.networkTypeIndex = c.networkTypeIndex;
        page.Ok();
    }
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const hvxwnds::AdapterContext& adapter = machine.Adapter();
    EXPECT_EQ(Text(adapter.station.desired_ssid), "office-net");
    EXPECT_EQ(Text(adapter.station.station_name), "HVWSIM");  // the machine's computer name
    EXPECT_EQ(adapter.station.DSChannel, 6u);
    // The page holds list positions, not driver numbers: rate index 3 arrives as 4, and power save
    // index 1 arrives as 2.
    EXPECT_EQ(adapter.station.TxRate, 4u);
    EXPECT_EQ(adapter.station.PSMode, 2);
    EXPECT_EQ(adapter.station.NetworkType, c.networkType);
    EXPECT_EQ(adapter.station.port_type, c.portType);
    EXPECT_TRUE(machine.host.ErrorLog().empty());
    machine.Halt();
    // Asked after the halt, so that violations made while halting count too.
    EXPECT_TRUE(machine.Violations().empty());
}

const RoundTripCase kCases[] = {
    {"AdHocOnXp", WindowsVersion::kWindowsXp, 0, 0, 0},
    {"AdHocOn98", WindowsVersion::kWindows98, 0, 0, 0},
    {"AdHocOnNt4", WindowsVersion::kWindowsNt4, 0, 0, 0},
    {"ThirdTypeOnXp", WindowsVersion::kWindowsXp, 2, 3, 3},
    {"ThirdTypeOn98", WindowsVersion::kWindows98, 2, 3, 3},
    {"ThirdTypeOnNt4", WindowsVersion::kWindowsNt4, 2, 3, 3},
};

// The case name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, DriverKeyRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hvxwcfg
