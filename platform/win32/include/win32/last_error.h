#pragma once

// The calling thread's last-error code, as Windows keeps it per thread: the Win32-shaped calls
// that fail without returning a code leave it here. Every thread starts with 0; emulated
// processes run on host threads of their own, so each sees only its own code.

#include "win32/types.h"

inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
