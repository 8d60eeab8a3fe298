/*
 * Maps each Windows version to its numbers, to the packed DWORD programs receive, and to a display
 * name. The packed value is built from NumbersOf, so a change to that table changes both.
 */
#include "win32/windows_version.h"

namespace hvw::win32 {

VersionNumbers NumbersOf(WindowsVersion version) {
    switch (version) {
        case WindowsVersion::kWindows95:
            return {4, 0, 950};
        case WindowsVersion::kWindows98:
            return {4, 10, 1998};
        case WindowsVersion::kWindowsMe:
            return {4, 90, 3000};
        case WindowsVersion::kWindowsNt4:
            return {4, 0, 1381};
        case WindowsVersion::kWindows2000:
            return {5, 0, 2195};
        case WindowsVersion::kWindowsXp:
            break;
    }
    // XP breaks out of the switch to here, so a value outside the enum also answers as XP.
    return {5, 1, 2600};
}

DWORD GetVersionValue(WindowsVersion version) {
    const VersionNumbers numbers = NumbersOf(version);
    // The major number is the low byte, the minor the next: 5.1 gives 0x0105.
    const DWORD low = numbers.major | numbers.minor << 8;
    if (IsWindows9x(version)) {
        return low | 0xC0000000u;
    }
    // The build fills the high word with its top bit clear: XP gives 0x0A280105.
    return low | (numbers.build & 0x7FFFu) << 16;
}

const char* DisplayName(WindowsVersion version) {
    switch (version) {
        case WindowsVersion::kWindows95:
            return "Windows 95";
        case WindowsVersion::kWindows98:
            return "Windows 98";
        case WindowsVersion::kWindowsMe:
            return "Windows ME";
        case WindowsVersion::kWindowsNt4:
            return "Windows NT 4.0";
        case WindowsVersion::kWindows2000:
            return "Windows 2000";
        case WindowsVersion::kWindowsXp:
            break;
    }
    return "Windows XP";
}

}  // namespace hvw::win32
