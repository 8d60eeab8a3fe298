#pragma once

// Where an adapter's keys are on each Windows family, as the applet's lookup forms them from the
// version GetVersion answers: the class key it lists, the suffix below the class key that names
// the adapter, its driver key path, and the SilentInstall value read from there. Paths are
// relative to HKEY_LOCAL_MACHINE.

#include <string>

#include "win32/types.h"

namespace hvxwcfg {

inline constexpr const char* k9xClassKey = R"(System\CurrentControlSet\Services\Class\)";
inline constexpr const char* kNt5ClassKey = R"(System\CurrentControlSet\Control\Class\)";
inline constexpr const char* kNetClassGuid = "{4d36e972-e325-11ce-bfc1-08002be10318}";
inline constexpr const char* kNt4NetworkCardsKey =
    R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\NetworkCards)";
inline constexpr const char* kServicesKey = R"(System\CurrentControlSet\Services\)";
inline constexpr const char* kDeviceEnumKey = R"(System\CurrentControlSet\Enum\)";

// The NT family below major version 5 lists its adapters from the network cards.
bool ListsNetworkCards(DWORD version);
// The class key listed: the 2000/XP network class for an odd major version, else the 9x one.
std::string ClassListKey(DWORD version);
// The suffix below the class key for the adapter's key name: "Net\" + name on 9x (top bit set),
// the network class GUID + "\" + name for an odd major version, the name itself (the service)
// otherwise.
std::string ClassKeySuffix(DWORD version, const char* key_name);
// The driver key path for a suffix, in the same family's form: under the 9x class key, under
// the 2000/XP class key, or the NT 4 service's Parameters key.
std::string DriverKeyPath(DWORD version, const std::string& suffix);
// Whether the decimal "SilentInstall" under the driver key is there and not 0.
bool SilentInstallSet(const char* driver_key_path);

}  // namespace hvxwcfg
