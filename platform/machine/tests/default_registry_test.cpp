// A fresh machine's registry says which release it is, in each family's own keys.

#include "machine/default_registry.h"

#include <gtest/gtest.h>

namespace hvw::machine {
namespace {

using win32::WindowsVersion;

// The NT cases read their version here; the 9x cases require the key to be absent.
constexpr const char* kNtVersion =
    R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion)";
constexpr const char* kVersion = R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion)";

// Text is stored with its terminator, so the last byte is dropped: the four bytes of "5.0" give
// three characters. An absent value, another type or empty data all give the marker text, which no
// case expects; the check for empty data also keeps end() - 1 valid.
std::string TextOf(const win32::Registry& registry, const char* key, const char* name) {
    const auto value = registry.GetValue(key, name);
    if (!value || value->type != REG_SZ || value->data.empty()) {
        return "<missing>";
    }
    return std::string(value->data.begin(), value->data.end() - 1);
}

struct ReleaseCase {
    WindowsVersion version;
    const char* version_text;  // 9x: VersionNumber; NT: CurrentVersion and CurrentBuildNumber
    // Left empty in the 9x cases, which never compare it.
    const char* build;
    const char* adapters_key;  // where the network adapters are installed
};

class DefaultRegistry : public ::testing::TestWithParam<ReleaseCase> {};

// Starts from an empty registry, so whatever is found was written by AddDefaultRegistry. Each
// family is checked both for its own version values and for the absence of a key that belongs to
// the other.
TEST_P(DefaultRegistry, NamesTheReleaseWhereItsProgramsLook) {
    const ReleaseCase& c = GetParam();
    win32::Registry registry;
    AddDefaultRegistry(registry, c.version);
    EXPECT_EQ(TextOf(registry, kComputerNameKey.data(), "ComputerName"), "HVWSIM");
    // No adapter is installed in this test, so the parent key has to exist beforehand.
    EXPECT_TRUE(registry.KeyExists(c.adapters_key)) << c.adapters_key;
    if (win32::IsWindows9x(c.version)) {
        EXPECT_EQ(TextOf(registry, kVersion, "VersionNumber"), c.version_text);
        EXPECT_FALSE(registry.KeyExists(kNtVersion));
    } else {
        EXPECT_EQ(TextOf(registry, kNtVersion, "CurrentVersion"), c.version_text);
        EXPECT_EQ(TextOf(registry, kNtVersion, "CurrentBuildNumber"), c.build);
        EXPECT_FALSE(registry.KeyExists(
            R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\Class\Net)"));
    }
}

constexpr const char* k9xClass =
    R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\Class\Net)";
constexpr const char* kNtClass =
    R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Class\{4D36E972-E325-11CE-BFC1-08002BE10318})";

// The 9x releases share one class key, as do 2000 and XP; NT 4 is checked by its NetworkCards key
// instead.
INSTANTIATE_TEST_SUITE_P(
    EachRelease, DefaultRegistry,
    ::testing::Values(
        ReleaseCase{WindowsVersion::kWindows95, "4.0.950", "", k9xClass},
        ReleaseCase{WindowsVersion::kWindows98, "4.10.1998", "", k9xClass},
        ReleaseCase{WindowsVersion::kWindowsMe, "4.90.3000", "", k9xClass},
        ReleaseCase{
            WindowsVersion::kWindowsNt4, "4.0", "1381",
            R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\NetworkCards)"},
        ReleaseCase{WindowsVersion::kWindows2000, "5.0", "2195", kNtClass},
        ReleaseCase{WindowsVersion::kWindowsXp, "5.1", "2600", kNtClass}));

}  // namespace
}  // namespace hvw::machine
