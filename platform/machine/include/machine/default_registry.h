#pragma once

// What a fresh installation of each Windows release holds in its registry before our software
// is installed: computer name, version keys and the keys network adapters are installed under.

#include <string_view>

#include "win32/registry.h"
#include "win32/windows_version.h"

namespace hvw::machine {

inline constexpr std::string_view kComputerNameKey =
    R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\ComputerName\ComputerName)";
inline constexpr std::string_view kDefaultComputerName = "HVWSIM";

void AddDefaultRegistry(win32::Registry& registry, win32::WindowsVersion version);

}  // namespace hvw::machine
