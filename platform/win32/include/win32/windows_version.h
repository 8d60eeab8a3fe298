#pragma once

// Which Windows a machine is: the release, the family it belongs to and the numbers GetVersion
// reports for it.

#include "win32/types.h"

namespace hvw::win32 {

enum class WindowsVersion {
    kWindows95,
    kWindows98,
    kWindowsMe,
    kWindowsNt4,
    kWindows2000,
    kWindowsXp
};

// Windows 95, 98 and ME; the rest are the NT family.
constexpr bool IsWindows9x(WindowsVersion version) {
    return version == WindowsVersion::kWindows95 || version == WindowsVersion::kWindows98 ||
           version == WindowsVersion::kWindowsMe;
}

struct VersionNumbers {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
};

// The release's major and minor version and its retail build.
VersionNumbers NumbersOf(WindowsVersion version);

// What GetVersion answers: the major version in the low byte, the minor in the next; the NT
// family puts the build in the high word, the 9x family sets the top bit instead.
DWORD GetVersionValue(WindowsVersion version);

// The name a person would use ("Windows 98").
const char* DisplayName(WindowsVersion version);

}  // namespace hvw::win32
