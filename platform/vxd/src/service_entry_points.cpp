// The Windows 9x kernel services the driver calls, forwarded to the kernel of the NDIS host
// that runs it.

#include <cstdio>
#include <cstdlib>

#include "context/thread_context.h"
#include "vxd/hvxwioc_services.h"
#include "vxd/vxd_kernel.h"
#include "vxd/vxdldr.h"

namespace {

// A 9x service called outside a 9x machine's driver is a fault and stops the program.
hvw::vxd::VxdKernel& CurrentKernel() {
    hvw::vxd::VxdKernel* const kernel = hvw::context::CurrentThread().machine.vxd_kernel;
    if (!kernel) {
        std::fputs("Windows 9x kernel service called outside a Windows 9x machine\n", stderr);
        std::abort();
    }
    return *kernel;
}

}  // namespace

ULONG VXDLDR_Get_Version() {
    return CurrentKernel().LoaderVersion();
}

VXD_RESULT VXDLDR_LoadDevice(LPCSTR file_name, ULONG flags) {
    return CurrentKernel().LoadDevice(file_name, flags);
}

ULONG HVXWIOC_Get_Version() {
    return CurrentKernel().DeviceVersion();
}

VXD_RESULT HVXWIOC_Register_Adapter(void* adapter_context, LPCSTR adapter_name,
                                    LPCSTR vendor_description,
                                    W_QUERY_INFORMATION_HANDLER query_handler) {
    return CurrentKernel().RegisterAdapter(adapter_context, adapter_name, vendor_description,
                                           query_handler);
}

void HVXWIOC_Deregister_Adapter(ULONG registration_handle) {
    CurrentKernel().DeregisterAdapter(registration_handle);
}
