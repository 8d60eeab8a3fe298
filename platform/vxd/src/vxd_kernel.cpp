/*
 * Stands in for the loader and the HVXWIOC services, and records what each call was given and
 * answered. A service settles its result from the knobs and the loaded flag, does its work and
 * logs last, so a watcher sees the state the call left behind. LoadDevice sets the flag that
 * DeviceVersion and RegisterAdapter depend on, so a driver must load the device before it can
 * register.
 */
#include "vxd/vxd_kernel.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "hvxwioc_control_codes.h"
#include "vxd/hvxwioc_services.h"
#include "vxd/vxdldr.h"

namespace hvw::vxd {
namespace {

constexpr std::string_view kKernelName = "\\Device\\HVXWIOC";
constexpr std::string_view kLinkName = "\\DosDevices\\HVXWIOC";
// A text argument is logged no longer than this.
constexpr std::size_t kLoggedTextLimit = 64;

// The longest text, 0x and eight digits with the NUL, takes 11 of the 16 characters.
std::string Hex(ULONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string Quoted(LPCSTR text) {
    if (!text) {
        return "null";
    }
    return "\"" + std::string(text, strnlen(text, kLoggedTextLimit)) + "\"";
}

std::string Outcome(const VXD_RESULT& result) {
    return (result.Failed ? "failed " : "ok ") + Hex(result.Value);
}

}  // namespace

VxdKernel::VxdKernel(ndis::ObjectNamespace& objects, ndis::NdisHost& host)
    : objects_(objects), host_(host), device_(host) {
    objects_.CreateDevice(kKernelName, device_);
    objects_.CreateSymbolicLink(kLinkName, kKernelName);
}

// Runs while device_ still exists, so the namespace drops its names before the object goes.
VxdKernel::~VxdKernel() {
    objects_.DeleteSymbolicLink(kLinkName);
    objects_.DeleteDevice(kKernelName);
}

std::string VxdKernel::ContextText(const void* context) const {
    const NDIS_HANDLE adapter = host_.AdapterOfContext(context);
    return adapter != 0 ? "context of adapter " + Hex(adapter)
                        : std::string(context ? "unknown context" : "null");
}

void VxdKernel::Log(ServiceCall call) {
    calls_.push_back(std::move(call));
    if (watcher_) {
        // The watcher gets a reference into the log; a later call may move the records, so one
        // that is kept must be copied.
        watcher_(calls_.back());
    }
}

ULONG VxdKernel::LoaderVersion() {
    const ULONG version = knobs_.loader_missing ? 0 : 0x0400;
    Log({VXDLDR_DEVICE_ID, VXDLDR_GET_VERSION_SERVICE, "VXDLDR_Get_Version", {}, Hex(version)});
    return version;
}

VXD_RESULT VxdKernel::LoadDevice(LPCSTR file_name, ULONG flags) {
    // The case of the file name does not matter, and a null name counts as another file.
    const bool ours = file_name && strcasecmp(file_name, HVXWIOC_FILE_NAME) == 0;
    VXD_RESULT result{FALSE, 0};
    if (knobs_.loader_missing || knobs_.load_fails || !ours) {
        // A failure does not clear device_loaded_, so an earlier load stays in force.
        result = {TRUE, kLoadErrorFileNotFound};
    } else {
        device_loaded_ = true;
    }
    Log({VXDLDR_DEVICE_ID,
         VXDLDR_LOAD_DEVICE_SERVICE,
         "VXDLDR_LoadDevice",
         {Quoted(file_name), Hex(flags)},
         Outcome(result)});
    return result;
}

// A service of a device that is not loaded answers nothing useful: version 0, a failure.
ULONG VxdKernel::DeviceVersion() {
    const ULONG version = device_loaded_ ? knobs_.device_version : 0;
    Log({HVXWIOC_DEVICE_ID, HVXWIOC_GET_VERSION_SERVICE, "HVXWIOC_Get_Version", {}, Hex(version)});
    return version;
}

VXD_RESULT VxdKernel::RegisterAdapter(void* context, LPCSTR name, LPCSTR description,
                                      W_QUERY_INFORMATION_HANDLER query) {
    VXD_RESULT result{TRUE, kRegistrationRefused};
    // A null handler is refused here because the device's Query calls the stored one without
    // checking it.
    if (device_loaded_ && !knobs_.refuse_registration && query) {
        result = {FALSE, device_.Register(context, name, description, query)};
    }
    Log({HVXWIOC_DEVICE_ID,
         HVXWIOC_REGISTER_ADAPTER_SERVICE,
         "HVXWIOC_Register_Adapter",
         {ContextText(context), Quoted(name), Quoted(description), query ? "query entry" : "null"},
         Outcome(result)});
    return result;
}

void VxdKernel::DeregisterAdapter(ULONG handle) {
    // An unknown handle changes nothing but is logged like any other.
    device_.Deregister(handle);
    Log({HVXWIOC_DEVICE_ID,
         HVXWIOC_DEREGISTER_ADAPTER_SERVICE,
         "HVXWIOC_Deregister_Adapter",
         {Hex(handle)},
         {}});
}

}  // namespace hvw::vxd
