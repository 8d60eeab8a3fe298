#pragma once

// CloseHandle, for every kernel object's handle: the object goes when its last handle does.

#include "win32/types.h"

// FALSE with ERROR_INVALID_HANDLE for a handle the calling process does not have.
BOOL CloseHandle(HANDLE hObject);
