#pragma once

// The Windows 9x kernel's side of the virtual devices a miniport uses: the device loader, the
// HVXWIOC device it loads (and its device "\\.\HVXWIOC" in the object namespace), a log of
// every service call in order, and knobs for each way the calls can fail.

#include <functional>
#include <vector>

#include "ndis/host.h"
#include "ndis/object_namespace.h"
#include "vxd/hvxwioc_device.h"
#include "vxd/service_call.h"
#include "vxd/vxd_call.h"

namespace hvw::vxd {

struct VxdKnobs {
    bool loader_missing = false;       // VXDLDR_Get_Version answers 0
    bool load_fails = false;           // VXDLDR_LoadDevice fails for the HVXWIOC file
    ULONG device_version = 0x0200;     // what HVXWIOC_Get_Version answers
    bool refuse_registration = false;  // HVXWIOC_Register_Adapter fails
};

// What VXDLDR_LoadDevice answers in a failure.
inline constexpr ULONG kLoadErrorFileNotFound = 2;
// What HVXWIOC_Register_Adapter answers when it refuses.
inline constexpr ULONG kRegistrationRefused = 1;

class VxdKernel {
  public:
    // Both must outlive the kernel.
    VxdKernel(ndis::ObjectNamespace& objects, ndis::NdisHost& host);
    ~VxdKernel();
    VxdKernel(const VxdKernel&) = delete;
    VxdKernel& operator=(const VxdKernel&) = delete;

    VxdKnobs& Knobs() { return knobs_; }
    const std::vector<ServiceCall>& Calls() const { return calls_; }
    // Called with each service call as it is logged, while its caller still runs: a test looks
    // at the machine as the service saw it.
    void WatchCalls(std::function<void(const ServiceCall&)> watcher) {
        watcher_ = std::move(watcher);
    }
    bool DeviceLoaded() const { return device_loaded_; }
    std::vector<Registration> Registrations() const { return device_.Registrations(); }

    // The services, as the driver's calls reach them.
    ULONG LoaderVersion();
    VXD_RESULT LoadDevice(LPCSTR file_name, ULONG flags);
    ULONG DeviceVersion();
    VXD_RESULT RegisterAdapter(void* context, LPCSTR name, LPCSTR description,
                               W_QUERY_INFORMATION_HANDLER query);
    void DeregisterAdapter(ULONG handle);

  private:
    std::string ContextText(const void* context) const;
    void Log(ServiceCall call);

    ndis::ObjectNamespace& objects_;
    ndis::NdisHost& host_;
    VxdKnobs knobs_;
    std::vector<ServiceCall> calls_;
    std::function<void(const ServiceCall&)> watcher_;
    bool device_loaded_ = false;
    HvxwiocDevice device_;
};

}  // namespace hvw::vxd
