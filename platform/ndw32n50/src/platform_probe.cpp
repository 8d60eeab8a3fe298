/*
 * Answers the library's questions about the Windows version from the installation's version alone.
 * The two family probes are exact opposites, and the numeric query picks one figure by selector.
 */
#include "ndw32n50/request_library.h"

namespace hvw::ndw32n50 {
namespace {

constexpr DWORD kPlatformId = 1;
constexpr DWORD kMinorVersion = 3;
constexpr DWORD kBuild = 4;
constexpr DWORD kPlatformWindows = 1;  // the 9x family
constexpr DWORD kPlatformNt = 2;

}  // namespace

BOOL RequestLibrary::IsWindowsNt() const {
    return win32::IsWindows9x(installation_.Version()) ? FALSE : TRUE;
}

// True for the whole 9x family, so Windows 98 also answers TRUE.
BOOL RequestLibrary::IsWindows95() const {
    return win32::IsWindows9x(installation_.Version()) ? TRUE : FALSE;
}

DWORD RequestLibrary::PlatformVersion(DWORD which) const {
    const win32::VersionNumbers numbers = win32::NumbersOf(installation_.Version());
    switch (which) {
        case kPlatformId:
            return IsWindowsNt() ? kPlatformNt : kPlatformWindows;
        case W32N_VERSION_MAJOR:
            return numbers.major;
        case kMinorVersion:
            return numbers.minor;
        case kBuild:
            return numbers.build;
        default:
            // An unknown selector gives zero and leaves the last error alone.
            return 0;
    }
}

}  // namespace hvw::ndw32n50
