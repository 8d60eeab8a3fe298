#pragma once

// What the calling host thread is running for: the machine whose registry the Win32 calls act on
// and whose NDIS host the driver's calls reach, the emulated process and thread it runs, and the
// state Windows keeps for the thread itself. One record per host thread is the platform's only
// global state; the scopes of win32 and ndis set and restore its parts.

#include <cstdint>

namespace hvw::win32 {
class Registry;
class Process;
class Thread;
}  // namespace hvw::win32
namespace hvw::ndis {
class Host;
}
namespace hvw::vxd {
class VxdKernel;
}

namespace hvw::context {

// The machine's pieces a thread reaches without naming them.
struct MachinePart {
    win32::Registry* registry = nullptr;
    ndis::Host* ndis_host = nullptr;       // set while that host runs its driver
    vxd::VxdKernel* vxd_kernel = nullptr;  // Windows 9x: set with the NDIS host
    // The emulated process and thread the host thread runs, or the machine owner's while the
    // scheduler's thread acts for it; null on any other host thread.
    win32::Process* process = nullptr;
    win32::Thread* thread = nullptr;
};

// What Windows keeps per thread.
struct ThreadPart {
    std::uint32_t last_error = 0;
};

struct ThreadContext {
    MachinePart machine;
    ThreadPart thread;
};

// The calling host thread's context; every thread starts with an empty one.
ThreadContext& CurrentThread();

}  // namespace hvw::context
