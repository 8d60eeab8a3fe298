#pragma once

// How a process's stack unwinds when it ends early (ExitProcess, or the machine shutting down
// under a blocked thread): thrown at the call, caught at the process's entry. Program code has
// no exception handlers, and the platform's own never catch this one.

#include "win32/types.h"

namespace hvw::win32 {

struct ProcessExit {
    DWORD code;
};

}  // namespace hvw::win32
