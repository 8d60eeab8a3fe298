#pragma once

// Which family of Windows the library runs on, probed from GetVersion on every call.

#include "win32/types.h"

namespace hvxwioc {

inline constexpr ULONG kPlatformNone = 0;  // not NT and older than major version 4
inline constexpr ULONG kPlatform9x = 1;
inline constexpr ULONG kPlatformNt4 = 2;
inline constexpr ULONG kPlatformNt5 = 4;  // Windows 2000 and later

ULONG GetMacPlatform();
// The Windows major version, which picks the form of the network class key.
DWORD WindowsMajorVersion();

}  // namespace hvxwioc
