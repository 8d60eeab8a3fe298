#pragma once

// How the system turns a device's NT status into the Win32 error code a caller sees.

#include "win32/types.h"

namespace hvw::win32 {

// The answer of a request whose caller stopped waiting for it.
inline constexpr DWORD kStatusCancelled = 0xC0000120;

// NT_SUCCESS: success and informational statuses.
constexpr bool IsSuccessStatus(DWORD status) {
    return static_cast<LONG>(status) >= 0;
}
// Warnings (0x8xxxxxxx): a failure whose bytes still count.
constexpr bool IsWarningStatus(DWORD status) {
    return status >> 30 == 2;
}

// A status with no code of its own answers ERROR_MR_MID_NOT_FOUND, as the system's table does.
DWORD ErrorOfStatus(DWORD status);

}  // namespace hvw::win32
