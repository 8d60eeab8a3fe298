/*
 * Fills a registry with basic values of a Windows XP Service Pack 2 machine: its computer name,
 * version strings, program folder and some keys without values.
 */
#include "machine.h"

namespace hvw::hvwsim {
namespace {

constexpr std::string_view kComputerName = "HVWSIM";
constexpr std::string_view kControl = R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control)";
constexpr std::string_view kWindowsNtVersion =
    R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion)";
constexpr std::string_view kWindowsVersion =
    R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion)";

}  // namespace

void AddDefaultRegistry(win32::Registry& registry) {
    // The name goes under two keys, this one and the active one below; both take it from one
    // constant so that they agree.
    registry.PutString(kComputerNameKey, "ComputerName", kComputerName);
    registry.PutString(std::string(kControl) + R"(\ComputerName\ActiveComputerName)",
                       "ComputerName", kComputerName);
    // This GUID is the device setup class of network adapters.
    registry.PutString(std::string(kControl) + R"(\Class\{4d36e972-e325-11ce-bfc1-08002be10318})",
                       "Class", "Net");
    // Created without values, so the key exists before any service is put below it.
    registry.CreatePath(R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services)");

    registry.PutString(kWindowsNtVersion, "ProductName", "Microsoft Windows XP");
    registry.PutString(kWindowsNtVersion, "CurrentVersion", "5.1");
    registry.PutString(kWindowsNtVersion, "CurrentBuildNumber", "2600");
    registry.PutString(kWindowsNtVersion, "CSDVersion", "Service Pack 2");
    registry.PutString(kWindowsNtVersion, "SystemRoot", R"(C:\WINDOWS)");
    registry.CreatePath(std::string(kWindowsNtVersion) + R"(\NetworkCards)");

    registry.PutString(kWindowsVersion, "ProgramFilesDir", R"(C:\Program Files)");
    registry.CreatePath(std::string(kWindowsVersion) + R"(\Run)");
}

}  // namespace hvw::hvwsim
