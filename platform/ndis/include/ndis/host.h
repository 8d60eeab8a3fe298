#pragma once

// The NDIS host: loads a miniport, creates its adapters on the machine's bus, calls each
// adapter's handlers one at a time through its work queue, delivers interrupts and timers on the
// virtual clock, stands in for the protocol bound to each adapter, and checks and records what
// the driver does.

#include <functional>
#include <memory>
#include <vector>

#include "ndis/host_knobs.h"
#include "ndis/host_records.h"
#include "ndis/machine_adapter.h"
#include "ndis/module.h"
#include "ndis/ndis_miniport.h"
#include "ndis/object_namespace.h"
#include "ndis/protocol_binding.h"

namespace hvw::bus {
class Bus;
}
namespace hvw::sim {
class Scheduler;
}
namespace hvw::win32 {
class Registry;
}
namespace hvw::vxd {
class VxdKernel;
}

namespace hvw::ndis {

class Host;  // the host's internals, shared with the NDIS entry points

class NdisHost {
  public:
    // The bus holds the adapters' hardware; it must outlive the host.
    NdisHost(sim::Scheduler& scheduler, win32::Registry& registry, bus::Bus& bus,
             WindowsVersion family);
    ~NdisHost();
    NdisHost(const NdisHost&) = delete;
    NdisHost& operator=(const NdisHost&) = delete;

    // On the NT family NDIS opens a device per adapter, named after it, in `objects`, from a
    // successful initialisation until halt. The namespace must outlive the host.
    void PublishDevicesIn(ObjectNamespace& objects);
    // The Windows 9x kernel's virtual devices, which the driver reaches while the host calls it.
    void SetVxdKernel(vxd::VxdKernel* kernel);

    HostKnobs& Knobs();
    // Blocks with these tags must be all zero when they are freed.
    void RequireWipeOnFree(ULONG tag);

    // Calls the image's DriverEntry; answers its status. One image per host.
    NTSTATUS LoadMiniport(const MINIPORT_IMAGE& image);
    UCHAR RegisteredMinorVersion() const;  // of the accepted registration

    // Creates the adapter and runs MiniportInitialize. The handle stays valid (for the records)
    // whether or not initialisation succeeds.
    NDIS_HANDLE AddAdapter(AdapterDescription description, NDIS_STATUS* status);
    void HaltAdapter(NDIS_HANDLE adapter);
    // With `addressing_reset` NDIS passes a flag pointer, as it does for its own resets.
    NDIS_STATUS ResetAdapter(NDIS_HANDLE adapter, BOOLEAN* addressing_reset);
    void ShutdownAdapter(NDIS_HANDLE adapter);
    void NotifyPnPEvent(NDIS_HANDLE adapter, NDIS_DEVICE_PNP_EVENT event, ULONG information);
    bool IsResetPending(NDIS_HANDLE adapter) const;

    // The context the driver gave NdisMSetAttributesEx; null before that or after halt.
    void* AdapterContext(NDIS_HANDLE adapter) const;
    // Runs `call` as if it were one of the adapter's handlers (serialised, driver context).
    void RunAsHandler(NDIS_HANDLE adapter, const std::function<void()>& call);
    // The running adapter whose driver context this is; 0 when none.
    NDIS_HANDLE AdapterOfContext(const void* context) const;
    // Runs `call` as one of the adapter's handlers in its turn: at once when nothing of the
    // adapter's runs or waits, else after what waits, in a top-level event. `call` learns whether
    // the adapter still runs then; when it does not, nothing of the driver's may be touched.
    void SubmitAsHandler(NDIS_HANDLE adapter, std::function<void(bool running)> call);
    // Runs `call` with the driver's image current but outside any adapter's handlers.
    void RunInDriver(const std::function<void()>& call);

    const std::vector<ErrorLogEntry>& ErrorLog() const;
    // The protocol bound to the adapter: what it was told, and the way to send and ask.
    ProtocolBinding& Binding(NDIS_HANDLE adapter);
    // The status indications of every adapter's binding, in adapter order.
    std::vector<StatusIndication> Indications() const;
    const std::vector<ResetCompletion>& ResetCompletions() const;
    const std::vector<Violation>& Violations() const;
    std::vector<LiveAllocation> LiveAllocations() const;
    // What the adapter still holds from NDIS: port ranges, mapped windows, interrupt, timers,
    // shutdown handler, open configuration handles. Empty after a clean halt.
    std::vector<std::string> HeldResources(NDIS_HANDLE adapter) const;

  private:
    std::unique_ptr<Host> host_;
};

}  // namespace hvw::ndis
