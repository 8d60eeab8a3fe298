/*
 * Each call here is one MacIoctl request on a four-byte little-endian buffer. Allocate and free
 * first open a handle to the calling process and send it as the request's input.
 */
#include "hvxwioc/hvxwioc.h"
#include "little_endian.h"
#include "private_requests.h"
#include "win32/handle_api.h"
#include "win32/process_api.h"

namespace hvxwioc {
namespace {

HANDLE OpenOwnProcess() {
    return OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
}

}  // namespace
}  // namespace hvxwioc

ULONG MacMemorySize(HANDLE adapter) {
    UCHAR size[4] = {};
    ULONG returned = 0;
    const BOOLEAN sent = MacIoctl(adapter, OID_MAC_MEMORY_SIZE, size, sizeof size, &returned);
    return sent && returned == sizeof size ? LoadLe32(size) : 0;
}

ULONG MacMemoryAllocate(HANDLE adapter) {
    const HANDLE process = hvxwioc::OpenOwnProcess();
    if (process == 0) {
        return 0;
    }
    UCHAR buffer[4];
    StoreLe32(buffer, process);
    ULONG returned = 0;
    const BOOLEAN sent =
        MacIoctl(adapter, OID_MAC_MEMORY_ALLOCATE, buffer, sizeof buffer, &returned);
    CloseHandle(process);
    // The reply overwrites the process handle in the same buffer, so a failed or short answer must
    // yield 0 rather than that leftover handle.
    return sent && returned == sizeof buffer ? LoadLe32(buffer) : 0;
}

// The result tells whether the process handle closed, not how the request went.
BOOL MacMemoryFree(HANDLE adapter) {
    const HANDLE process = hvxwioc::OpenOwnProcess();
    if (process == 0) {
        return FALSE;
    }
    UCHAR buffer[4];
    StoreLe32(buffer, process);
    MacIoctl(adapter, OID_MAC_MEMORY_FREE, buffer, sizeof buffer, nullptr);
    return CloseHandle(process);
}
