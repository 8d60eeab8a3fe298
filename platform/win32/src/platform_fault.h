#pragma once

// Stops the run on a fault of the platform itself (a Win32 call on a host thread that runs no
// process, a wait nothing can end): no program could go on from there.

namespace hvw::win32 {

[[noreturn]] void PlatformFault(const char* what);

}  // namespace hvw::win32
