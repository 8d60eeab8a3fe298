#pragma once

// Wireless Zero Configuration's settings for each network interface, as XP keeps them in the
// registry: a DWORD "ControlFlags" per interface, bit 15 set while the service manages it. A
// machine knob writes them; the programs only read them.

#include <string>
#include <string_view>

#include "win32/registry.h"
#include "win32/types.h"

namespace hvw::win32 {

inline constexpr std::string_view kZeroConfigInterfacesKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\WZCSVC\\Parameters\\Interfaces";
inline constexpr DWORD kZeroConfigManagesInterface = 0x8000;

// The interface is named by its adapter's instance name ("{GUID}" on XP).
void SetZeroConfigControlFlags(Registry& registry, std::string_view interface_name, DWORD flags);

}  // namespace hvw::win32
