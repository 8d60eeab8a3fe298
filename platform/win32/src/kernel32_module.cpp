#include "kernel32_module.h"

#include "win32/calling_thread.h"
#include "win32/event_object.h"
#include "win32/last_error.h"
#include "win32/user_side.h"

namespace hvw::win32 {
namespace {

// The ring-0 handle a virtual device is given for an event of the calling process.
HANDLE OpenVxDHandle(HANDLE hSource) {
    if (!CallingProcess().Handles().FindAs<EventObject>(hSource)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return CallingUserSide().NewRing0Handle();
}

}  // namespace

ModuleDefinition Kernel32Module(WindowsVersion version) {
    ModuleDefinition kernel32{.file_name = "KERNEL32.DLL"};
    if (IsWindows9x(version)) {
        kernel32.exports.push_back({"OpenVxDHandle", ProcOf(&OpenVxDHandle)});
    }
    return kernel32;
}

}  // namespace hvw::win32
