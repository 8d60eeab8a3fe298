#pragma once

// What a program asks about the system: the Windows release it runs on and the time since the
// machine was switched on, on the virtual clock.

#include "win32/types.h"

// As the machine's release answers it (win32/windows_version.h).
DWORD GetVersion();
// Virtual milliseconds since the machine was switched on, wrapping after 49.7 days as Windows's do.
DWORD GetTickCount();
