// What each Windows family's installation leaves in the registry for an adapter instance.

#include "machine/installer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvw::machine {
namespace {

using win32::WindowsVersion;

// A value as the test names it: REG_SZ texts without their terminator, DWORDs as numbers.
struct Expected {
    std::string name;
    DWORD type;
    std::string text;  // REG_SZ
    DWORD number = 0;  // REG_DWORD
};

// The number keeps its default of 0 and DataOf does not read it for a text.
Expected Text(std::string name, std::string text) {
    return {std::move(name), REG_SZ, std::move(text)};
}
Expected Dword(std::string name, DWORD number) {
    return {std::move(name), REG_DWORD, "", number};
}

// Gives the raw bytes a registry value should hold. A DWORD is stored low byte first, so 5 becomes
// 05 00 00 00; a text gets its terminating zero, so "1" becomes 31 00. Comparing bytes thus also
// catches a missing terminator.
std::vector<BYTE> DataOf(const Expected& value) {
    if (value.type == REG_DWORD) {
        const DWORD n = value.number;
        return {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16),
                static_cast<BYTE>(n >> 24)};
    }
    std::vector<BYTE> data(value.text.begin(), value.text.end());
    data.push_back(0);
    return data;
}

struct ExpectedKey {
    std::string path;
    std::vector<Expected> values;  // every value of the key, in the order written
};

// One installation and its complete expected outcome: the three fields of the returned
// InstalledAdapter, then the registry contents.
struct InstallCase {
    const char* name;
    WindowsVersion version;
    card::CardBus bus;
    unsigned instance;
    std::string parameters_key;
    std::string adapter_name;  // what NDIS names the adapter after "\DEVICE\"
    // Empty for 9x and NT 4, whose installations return no device id.
    std::string device_id;     // 2000 and XP: the device's key under Enum
    // A listed key must hold exactly these values; a key written but not listed here would go
    // unnoticed.
    std::vector<ExpectedKey> keys;
};

// GoogleTest finds this through the argument's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const InstallCase& c, std::ostream* out) {
    *out << c.name;
}

// The installation reads only the name and the description, so the other image fields can stay
// null and zero.
const DriverPackage kDriver{{"HVXWNDS", nullptr, 0}, "HVW2410A Wireless LAN Adapter", {}};

// The path ends in a backslash so that a subkey such as 0000 can be appended directly; the other
// prefixes below do the same.
constexpr const char* k9xClass =
    R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\Class\Net\)";
constexpr const char* kNt5Class =
    R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Class\{4D36E972-E325-11CE-BFC1-08002BE10318}\)";
constexpr const char* kNt4Cards =
    R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\NetworkCards\)";
constexpr const char* kServices = R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\)";

// Mirrors Install9x in order, because the test compares values by index. A PCI card has five
// values with MatchingDeviceId second; the others have four. The bus number is a text here, unlike
// on NT 4.
std::vector<ExpectedKey> ClassKey9x(const std::string& subkey, const std::string& bus, bool pci) {
    std::vector<Expected> values{Text("DriverDesc", "HVW2410A Wireless LAN Adapter")};
    if (pci) {
        // These are the ids of a default CardProfile, since the test changes nothing in it but the
        // bus.
        values.push_back(Text("MatchingDeviceId", "pci\\ven_1638&dev_1100"));
    }
    for (Expected v : {Text("BusType", bus), Text("RunningWin9X", "1"), Text("HVXWIOC", "1")}) {
        values.push_back(v);
    }
    return {{k9xClass + subkey, values}};
}

constexpr const char* kEnum = R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum\)";

// Expects two keys: the driver's class subkey and the device's key under Enum. The Driver value
// links them by holding the part of the class path after \Control\Class\, the class GUID and the
// subkey.
std::vector<ExpectedKey> ClassKeyNt5(const std::string& subkey, const std::string& bus, bool pci,
                                     const std::string& guid, const std::string& device_id) {
    std::vector<Expected> values{Text("DriverDesc", "HVW2410A Wireless LAN Adapter")};
    if (pci) {
        values.push_back(Text("MatchingDeviceId", "pci\\ven_1638&dev_1100"));
    }
    for (Expected v :
         {Text("NetCfgInstanceId", guid), Text("BusType", bus), Text("HVXWIOC", "1")}) {
        values.push_back(v);
    }
    return {{kNt5Class + subkey, values},
            {kEnum + device_id,
             {Text("DeviceDesc", "HVW2410A Wireless LAN Adapter"),
              Text("Driver", "{4D36E972-E325-11CE-BFC1-08002BE10318}\\" + subkey)}}};
}

// The card number counts from one: instance 1 is card "2", with service HVXWNDS2 and title "[2]
// ...". BusType is the only DWORD in these tests, while the marker beside it stays text.
std::vector<ExpectedKey> Nt4Card(const std::string& number, DWORD bus) {
    return {{kNt4Cards + number,
             {Text("ServiceName", "HVXWNDS" + number),
              Text("Title", "[" + number + "] HVW2410A Wireless LAN Adapter")}},
            {kServices + std::string("HVXWNDS") + number + "\\Parameters",
             {Dword("BusType", bus), Text("HVXWIOC", "1")}}};
}

class Installation : public ::testing::TestWithParam<InstallCase> {};

TEST_P(Installation, WritesWhatTheFamilysSetupWrites) {
    const InstallCase& c = GetParam();
    // Only the bus varies between cases; the PCI ids come from the profile's defaults.
    card::CardProfile profile;
    profile.bus = c.bus;
    win32::Registry registry;
    // The request holds plain pointers to the driver and the profile, and both outlive the call.
    const InstalledAdapter installed =
        InstallAdapter(registry, {c.version, &kDriver, &profile, c.instance});
    EXPECT_EQ(installed.key, c.parameters_key);
    EXPECT_EQ(installed.name, c.adapter_name);
    EXPECT_EQ(installed.device_instance_id, c.device_id);
    for (const ExpectedKey& key : c.keys) {
        const std::vector<win32::RegistryValue> values = registry.Values(key.path);
        // An assertion rather than an expectation, because the loop below indexes both lists by
        // the same count and would run past the shorter one.
        ASSERT_EQ(values.size(), key.values.size()) << key.path;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i].name, key.values[i].name) << key.path;
            EXPECT_EQ(values[i].type, key.values[i].type) << key.values[i].name;
            EXPECT_EQ(values[i].data, DataOf(key.values[i])) << key.values[i].name;
        }
    }
}

// The expected bus numbers are 1 for ISA, 5 for PCI and 8 for PCMCIA. The cases with instance 1
// show the numbering schemes: four digits from zero for the class subkeys, from one for NT 4, and
// the last GUID field on 2000 and XP.
INSTANTIATE_TEST_SUITE_P(
    EachFamily, Installation,
    ::testing::Values(
        InstallCase{"Windows95Isa", WindowsVersion::kWindows95, card::CardBus::kIsa, 0,
                    std::string(k9xClass) + "0000", "0000", "", ClassKey9x("0000", "1", false)},
        InstallCase{"Windows98Pci", WindowsVersion::kWindows98, card::CardBus::kPci, 0,
                    std::string(k9xClass) + "0000", "0000", "", ClassKey9x("0000", "5", true)},
        InstallCase{"WindowsMeSecondPcmcia", WindowsVersion::kWindowsMe, card::CardBus::kPcmcia, 1,
                    std::string(k9xClass) + "0001", "0001", "", ClassKey9x("0001", "8", false)},
        InstallCase{"Nt4Pci", WindowsVersion::kWindowsNt4, card::CardBus::kPci, 0,
                    std::string(kServices) + "HVXWNDS1\\Parameters", "HVXWNDS1", "",
                    Nt4Card("1", 5)},
        InstallCase{"Nt4SecondIsa", WindowsVersion::kWindowsNt4, card::CardBus::kIsa, 1,
                    std::string(kServices) + "HVXWNDS2\\Parameters", "HVXWNDS2", "",
                    Nt4Card("2", 1)},
        InstallCase{"Windows2000Pcmcia", WindowsVersion::kWindows2000, card::CardBus::kPcmcia, 0,
                    std::string(kNt5Class) + "0000", "{48565732-3431-3041-8000-000000000000}",
                    R"(ROOT\NET\0000)",
                    ClassKeyNt5("0000", "8", false, "{48565732-3431-3041-8000-000000000000}",
                                R"(ROOT\NET\0000)")},
        InstallCase{"WindowsXpSecondPci", WindowsVersion::kWindowsXp, card::CardBus::kPci, 1,
                    std::string(kNt5Class) + "0001", "{48565732-3431-3041-8000-000000000001}",
                    R"(PCI\VEN_1638&DEV_1100\3&48565732&0&01)",
                    ClassKeyNt5("0001", "5", true, "{48565732-3431-3041-8000-000000000001}",
                                R"(PCI\VEN_1638&DEV_1100\3&48565732&0&01)")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hvw::machine
