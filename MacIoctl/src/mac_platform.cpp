/*
 * Sorts the GetVersion result into a platform constant: a clear top bit means NT, and the low byte
 * is the major version.
 */
#include "mac_platform.h"

#include "win32/system_info_api.h"

namespace hvxwioc {

DWORD WindowsMajorVersion() {
    return GetVersion() & 0xFF;
}

ULONG GetMacPlatform() {
    const bool nt = (GetVersion() & 0x80000000) == 0;
    const DWORD major = WindowsMajorVersion();
    if (nt) {
        return major >= 5 ? kPlatformNt5 : kPlatformNt4;
    }
    return major >= 4 ? kPlatform9x : kPlatformNone;
}

}  // namespace hvxwioc
