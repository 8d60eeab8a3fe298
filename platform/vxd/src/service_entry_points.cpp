// The Windows 9x kernel services the driver calls, forwarded to the kernel of the NDIS host
// that runs it.

#include "context/thread_context.h"
#include "vxd/hvxwioc_services.h"
#include "vxd/vxd_kernel.h"
#include "vxd/vxdldr.h"

namespace {

// Null outside a 9x machine's driver: a driver told by its registry that it runs on 9x while it
// runs on the NT family finds no such services there, as if the loader were missing.
hvw::vxd::VxdKernel* CurrentKernel() {
    return hvw::context::CurrentThread().machine.vxd_kernel;
}

constexpr VXD_RESULT kNoService{TRUE, 0};

}  // namespace

ULONG VXDLDR_Get_Version() {
    hvw::vxd::VxdKernel* const kernel = CurrentKernel();
    return kernel ? kernel->LoaderVersion() : 0;
}

VXD_RESULT VXDLDR_LoadDevice(LPCSTR file_name, ULONG flags) {
    hvw::vxd::VxdKernel* const kernel = CurrentKernel();
    return kernel ? kernel->LoadDevice(file_name, flags) : kNoService;
}

ULONG HVXWIOC_Get_Version() {
    hvw::vxd::VxdKernel* const kernel = CurrentKernel();
    return kernel ? kernel->DeviceVersion() : 0;
}

VXD_RESULT HVXWIOC_Register_Adapter(void* adapter_context, LPCSTR adapter_name,
                                    LPCSTR vendor_description,
                                    W_QUERY_INFORMATION_HANDLER query_handler) {
    hvw::vxd::VxdKernel* const kernel = CurrentKernel();
    return kernel ? kernel->RegisterAdapter(adapter_context, adapter_name, vendor_description,
                                            query_handler)
                  : kNoService;
}

void HVXWIOC_Deregister_Adapter(ULONG registration_handle) {
    if (hvw::vxd::VxdKernel* const kernel = CurrentKernel()) {
        kernel->DeregisterAdapter(registration_handle);
    }
}
