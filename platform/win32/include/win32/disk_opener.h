#pragma once

// What CreateFileA hands a path that names no device: the machine's disk, when it has one (the
// shell side, win32/shell_side.h, attaches it to the user side).

#include "win32/types.h"

namespace hvw::win32 {

class DiskOpener {
  public:
    virtual ~DiskOpener() = default;
    // A handle of the calling process, or INVALID_HANDLE_VALUE with the last error set.
    virtual HANDLE OpenDiskFile(LPCSTR path, DWORD access, DWORD disposition) = 0;
};

}  // namespace hvw::win32
