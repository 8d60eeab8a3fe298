/*
 * Fills an empty registry with the values one Windows release has before anything else is
 * installed. AddDefaultRegistry looks up the release's facts once, writes what both families
 * share, and hands the rest to the 9x or the NT helper. The two differ mainly in where they keep
 * the version: 9x under Windows\CurrentVersion, NT under Windows NT\CurrentVersion. Some keys are
 * created without values, so that they exist for later lookups and additions.
 */
#include "machine/default_registry.h"

#include <string>

namespace hvw::machine {
namespace {

using win32::WindowsVersion;

constexpr std::string_view kControl = R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control)";
constexpr std::string_view kServices = R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services)";
constexpr std::string_view kWindowsNtVersion =
    R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion)";
constexpr std::string_view kWindowsVersion =
    R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion)";

// What each release says about itself in its version key.
struct ReleaseFacts {
    std::string_view product_name;  // empty: the release has no ProductName
    std::string_view service_pack;  // NT family: CSDVersion
    std::string_view system_root;
};

// The switch has no default, so a compiler can warn when a release is added without a case. XP
// leaves the switch and takes the return below it, which also gives the function a result for
// every value.
ReleaseFacts FactsOf(WindowsVersion version) {
    switch (version) {
        case WindowsVersion::kWindows95:
            return {"Microsoft Windows 95", "", R"(C:\WINDOWS)"};
        case WindowsVersion::kWindows98:
            return {"Microsoft Windows 98", "", R"(C:\WINDOWS)"};
        case WindowsVersion::kWindowsMe:
            return {"Microsoft Windows ME", "", R"(C:\WINDOWS)"};
        case WindowsVersion::kWindowsNt4:
            return {"", "Service Pack 6", R"(C:\WINNT)"};
        case WindowsVersion::kWindows2000:
            return {"Microsoft Windows 2000", "Service Pack 4", R"(C:\WINNT)"};
        case WindowsVersion::kWindowsXp:
            break;
    }
    return {"Microsoft Windows XP", "Service Pack 2", R"(C:\WINDOWS)"};
}

// Joins major and minor without padding: 4 and 0 give "4.0", 4 and 10 give "4.10". The build is
// left out, because the two families store it differently.
std::string VersionText(WindowsVersion version) {
    const win32::VersionNumbers numbers = win32::NumbersOf(version);
    return std::to_string(numbers.major) + "." + std::to_string(numbers.minor);
}

// 9x keeps its version and the network adapters' class under Windows and Services\Class.
void AddWindows9x(win32::Registry& registry, WindowsVersion version, const ReleaseFacts& facts) {
    const win32::VersionNumbers numbers = win32::NumbersOf(version);
    registry.PutString(std::string(kServices) + R"(\Class\Net)", "", "Network adapters");
    registry.PutString(kWindowsVersion, "ProductName", facts.product_name);
    // On 9x the build is the third part of the same string, so 4, 10 and 1998 give "4.10.1998". NT
    // has a separate value for it.
    registry.PutString(kWindowsVersion, "VersionNumber",
                       VersionText(version) + "." + std::to_string(numbers.build));
    registry.PutString(kWindowsVersion, "SystemRoot", facts.system_root);
}

void AddWindowsNt(win32::Registry& registry, WindowsVersion version, const ReleaseFacts& facts) {
    // NT holds the computer name a second time, as the active one. It is the same constant that
    // AddDefaultRegistry writes, so the two agree.
    registry.PutString(std::string(kControl) + R"(\ComputerName\ActiveComputerName)",
                       "ComputerName", kDefaultComputerName);
    // From Windows 2000 on, network adapters are installed under this class GUID. NT 4 gets no
    // such key.
    if (version != WindowsVersion::kWindowsNt4) {
        registry.PutString(
            std::string(kControl) + R"(\Class\{4d36e972-e325-11ce-bfc1-08002be10318})", "Class",
            "Net");
    }
    registry.CreatePath(kServices);
    // NT 4 has no product name here. Leaving the value out makes a lookup find it missing, not
    // present and empty.
    if (!facts.product_name.empty()) {
        registry.PutString(kWindowsNtVersion, "ProductName", facts.product_name);
    }
    registry.PutString(kWindowsNtVersion, "CurrentVersion", VersionText(version));
    registry.PutString(kWindowsNtVersion, "CurrentBuildNumber",
                       std::to_string(win32::NumbersOf(version).build));
    registry.PutString(kWindowsNtVersion, "CSDVersion", facts.service_pack);
    registry.PutString(kWindowsNtVersion, "SystemRoot", facts.system_root);
    registry.CreatePath(std::string(kWindowsNtVersion) + R"(\NetworkCards)");
}

}  // namespace

void AddDefaultRegistry(win32::Registry& registry, WindowsVersion version) {
    const ReleaseFacts facts = FactsOf(version);
    registry.PutString(kComputerNameKey, "ComputerName", kDefaultComputerName);
    if (win32::IsWindows9x(version)) {
        AddWindows9x(registry, version, facts);
    } else {
        AddWindowsNt(registry, version, facts);
    }
    // Written for both families, so the Windows\CurrentVersion key exists on NT too, although NT's
    // version values are under the other key.
    registry.PutString(kWindowsVersion, "ProgramFilesDir", R"(C:\Program Files)");
    registry.CreatePath(std::string(kWindowsVersion) + R"(\Run)");
}

}  // namespace hvw::machine
