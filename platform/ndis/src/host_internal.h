/*
 * Keeps the NDIS state of one driver and its adapters and declares the operations that read and
 * change it. State is found by handle, and the host's events and queued work carry a handle and
 * not a pointer, looking it up again when they run. Handler calls are serialised by CallHandler,
 * apart from the nested transfer call, and what the driver reports passes through
 * IndicatingBinding to the adapter's ProtocolBinding. Order counts: InitializeWrapper, then a
 * successful RegisterMiniport, both normally from the driver's entry under LoadMiniport, must come
 * before AddAdapter can initialise an adapter.
 */
#pragma once

// The NDIS host's state and the operations behind both the public NdisHost and the NDIS entry
// points the driver calls.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adapter_device.h"
#include "bus/bus.h"
#include "configuration.h"
#include "io_space.h"
#include "ndis/host.h"
#include "ndis/ndis.h"
#include "ndis/protocol_binding.h"
#include "packet_pools.h"
#include "pool.h"
#include "sim/scheduler.h"
#include "work_queue.h"

namespace hvw::vxd {
class VxdKernel;
}

namespace hvw::ndis {

// Lives at a fixed address behind a unique_ptr and stays in the host after HaltAdapter, so a
// handle kept by a late event still resolves and the flags here tell what may be done.
struct AdapterState {
    explicit AdapterState(sim::Scheduler& scheduler) : work(scheduler) {}

    NDIS_HANDLE handle = 0;
    // Separate from the adapter handle: the driver gets it for opening its configuration, and
    // AdapterOfConfigurationContext maps it back.
    NDIS_HANDLE configuration_context = 0;
    AdapterDescription description;
    void* context = nullptr;  // from NdisMSetAttributesEx
    bool initialized = false;
    // Also set when InitializeHandler fails, so that late interrupts and indications are turned
    // away as they are after a real halt.
    bool halted = false;
    WorkQueue work;
    // Set when ResetHandler returns pending; HaltAdapter complains if it is still set.
    bool reset_pending = false;

    // The same value is stored in the driver's NDIS_MINIPORT_INTERRUPT as Id, by which
    // DeregisterInterrupt finds the adapter. Emptying it makes an ISR or deferred call already
    // queued return without calling the driver.
    std::optional<NDIS_HANDLE> interrupt;
    bool request_isr = false;
    NDIS_INTERRUPT_MODE interrupt_mode = NdisInterruptLevelSensitive;
    UINT interrupt_vector = 0;
    bool interrupt_queued = false;               // an ISR call waits in the work queue
    // Held only until the event fires and submits the work, while deferred_queued spans the whole
    // wait up to the start of RunDeferredHandler.
    std::optional<sim::EventId> deferred_event;  // the deferred handler's way to the queue
    bool deferred_queued = false;                // the deferred handler waits
    // With the limit of 64, rounds 1 to 63 each schedule another look at the line and round 64
    // complains instead. A line found down sets it back to 0.
    int unquieted_rounds = 0;                    // deferred handlers after which the line stayed up
    // While set, ScheduleLineSample ignores further requests, so several line changes in a row
    // share one look.
    std::optional<sim::EventId> line_sample;     // a look at the line, due as a device event

    std::unique_ptr<ProtocolBinding> binding;

    ADAPTER_SHUTDOWN_HANDLER shutdown_handler = nullptr;
    void* shutdown_context = nullptr;

    std::unique_ptr<AdapterDevice> device;  // published from initialisation until halt
};

struct TimerState {
    NDIS_HANDLE adapter = 0;
    PNDIS_TIMER_FUNCTION function = nullptr;
    void* context = nullptr;
    std::optional<sim::EventId> event;
    UINT period_ms = 0;          // 0: one-shot
    bool expiry_queued = false;  // waits in the adapter's work queue
};

// The component callbacks, scheduler events and bus listeners capture this, so a Host must stay at
// its address, and the scheduler and bus must outlive it because the destructor calls both.
class Host {
  public:
    Host(sim::Scheduler& scheduler, win32::Registry& registry, bus::Bus& bus,
         WindowsVersion family);
    ~Host();

    // Driver loading and the public operations of NdisHost.
    NTSTATUS LoadMiniport(const MINIPORT_IMAGE& image);
    NDIS_HANDLE AddAdapter(AdapterDescription description, NDIS_STATUS* status);
    void HaltAdapter(NDIS_HANDLE adapter);
    NDIS_STATUS ResetAdapter(NDIS_HANDLE adapter, BOOLEAN* addressing_reset);
    void ShutdownAdapter(NDIS_HANDLE adapter);
    void NotifyPnPEvent(NDIS_HANDLE adapter, NDIS_DEVICE_PNP_EVENT event, ULONG information);
    void RunAsHandler(NDIS_HANDLE adapter, const std::function<void()>& call);
    std::vector<std::string> HeldResources(NDIS_HANDLE adapter) const;
    std::vector<StatusIndication> AllIndications() const;
    sim::Microseconds Now() const { return scheduler_.Now(); }
    const AdapterState* FindAdapter(NDIS_HANDLE adapter) const;
    NDIS_HANDLE AdapterOfContext(const void* context) const;
    void SubmitAsHandler(NDIS_HANDLE adapter, std::function<void(bool running)> call);
    void PublishDevicesIn(ObjectNamespace& objects) { objects_ = &objects; }
    void SetVxdKernel(vxd::VxdKernel* kernel) { vxd_kernel_ = kernel; }
    vxd::VxdKernel* VxdKernel() const { return vxd_kernel_; }

    // The NDIS entry points.
    void InitializeWrapper(NDIS_HANDLE* wrapper);
    void TerminateWrapper(NDIS_HANDLE wrapper);
    NDIS_STATUS RegisterMiniport(NDIS_HANDLE wrapper,
                                 const NDIS_MINIPORT_CHARACTERISTICS* characteristics, UINT length);
    void SetAttributes(NDIS_HANDLE adapter, void* context);
    void RegisterShutdownHandler(NDIS_HANDLE adapter, void* context,
                                 ADAPTER_SHUTDOWN_HANDLER handler);
    void DeregisterShutdownHandler(NDIS_HANDLE adapter);
    void WriteErrorLog(NDIS_HANDLE handle, NDIS_ERROR_CODE code, std::vector<ULONG> values);
    NDIS_STATUS QueryAdapterName(NDIS_STRING* name, NDIS_HANDLE adapter);
    void IndicateStatus(NDIS_HANDLE adapter, NDIS_STATUS status, bool complete);
    void IndicateReceive(NDIS_HANDLE adapter, NDIS_HANDLE receive_context, const void* header,
                         UINT header_size, const void* lookahead, UINT lookahead_size,
                         UINT packet_size);
    void IndicateReceiveComplete(NDIS_HANDLE adapter);
    void SendComplete(NDIS_HANDLE adapter, NDIS_PACKET* packet, NDIS_STATUS status);
    void SendResourcesAvailable(NDIS_HANDLE adapter);
    void RequestComplete(NDIS_HANDLE adapter, RequestKind kind, NDIS_STATUS status);

    // The bound protocol's way in: its work goes through the adapter's queue.
    ProtocolBinding* Binding(NDIS_HANDLE adapter);
    bool IsRunning(NDIS_HANDLE adapter) const;
    bool IsResetPending(NDIS_HANDLE adapter) const;
    void Submit(NDIS_HANDLE adapter, WorkQueue::Work work);
    NDIS_STATUS CallSend(NDIS_HANDLE adapter, NDIS_PACKET* packet);
    NDIS_STATUS CallRequest(NDIS_HANDLE adapter, RequestKind kind, ULONG oid, void* buffer,
                            ULONG length, ULONG* bytes_done, ULONG* bytes_needed);
    NDIS_STATUS CallTransferData(NDIS_HANDLE adapter, NDIS_PACKET* packet, UINT* transferred,
                                 NDIS_HANDLE receive_context, UINT offset, UINT bytes);
    void Complain(NDIS_HANDLE adapter, std::string what);
    void ResetComplete(NDIS_HANDLE adapter, NDIS_STATUS status, BOOLEAN addressing_reset);

    NDIS_STATUS QueryResources(NDIS_HANDLE configuration_context, NDIS_RESOURCE_LIST* list,
                               UINT* size);
    ULONG ReadPci(NDIS_HANDLE adapter, ULONG offset, void* buffer, ULONG length);
    ULONG WritePci(NDIS_HANDLE adapter, ULONG offset, const void* buffer, ULONG length);
    NDIS_STATUS RegisterPorts(ULONG* port, NDIS_HANDLE adapter, UINT first, UINT count);
    void DeregisterPorts(NDIS_HANDLE adapter, UINT first, UINT count);
    NDIS_STATUS MapIoSpace(ULONG* address, NDIS_HANDLE adapter, ULONGLONG physical, UINT length);
    void UnmapIoSpace(NDIS_HANDLE adapter, ULONG address, UINT length);

    NDIS_STATUS RegisterInterrupt(NDIS_MINIPORT_INTERRUPT* interrupt, NDIS_HANDLE adapter,
                                  UINT vector, BOOLEAN request_isr, BOOLEAN shared,
                                  NDIS_INTERRUPT_MODE mode);
    void DeregisterInterrupt(NDIS_MINIPORT_INTERRUPT* interrupt);

    void InitializeTimer(NDIS_MINIPORT_TIMER* timer, NDIS_HANDLE adapter,
                         PNDIS_TIMER_FUNCTION function, void* context);
    void SetTimer(NDIS_MINIPORT_TIMER* timer, UINT milliseconds, bool periodic);
    void CancelTimer(NDIS_MINIPORT_TIMER* timer, BOOLEAN* cancelled);
    void Stall(ULONG microseconds);

    void OpenConfiguration(NDIS_STATUS* status, NDIS_HANDLE* handle, NDIS_HANDLE context);
    Configuration* FindConfiguration(NDIS_HANDLE handle);
    void CloseConfiguration(NDIS_HANDLE handle);

    Pool& Memory() { return pool_; }
    PacketPools& Packets() { return packets_; }
    IoSpace& Io() { return io_; }
    void* DriverGlobals() { return globals_.get(); }

    // Declared ahead of pool_ because the constructor hands it over there; members are built in
    // declaration order.
    HostKnobs knobs;
    // Records and checks.
    std::vector<ErrorLogEntry> error_log;
    std::vector<ResetCompletion> reset_completions;
    std::vector<Violation> violations;
    // 0 both before registration and for a 5.0 driver; the shutdown and PnP handlers of the
    // characteristics are used from 1 up.
    UCHAR registered_minor = 0;

  private:
    AdapterState* Adapter(NDIS_HANDLE handle);
    AdapterState* AdapterOfConfigurationContext(NDIS_HANDLE context);
    TimerState* Timer(const NDIS_MINIPORT_TIMER* timer);
    // One counter serves adapters, contexts, interrupts, wrappers and configurations, so a handle
    // of one kind does not match another. On a counter still at 0x100, AddAdapter takes 0x100 for
    // the adapter and 0x101 for its configuration context.
    NDIS_HANDLE NewHandle() { return next_handle_++; }
    // The binding of an adapter that may still indicate; none (complained about) after halt.
    ProtocolBinding* IndicatingBinding(NDIS_HANDLE adapter, const char* what);

    // Calls into the driver on behalf of one adapter: serialised, with the host current.
    bool CallHandler(AdapterState& adapter, const std::function<void()>& call);
    // The device said its line may have moved: the host looks at it in an event of its own,
    // never on the stack of the device's state change.
    void ScheduleLineSample(NDIS_HANDLE adapter);
    void SampleLine(NDIS_HANDLE adapter);
    void RunIsr(NDIS_HANDLE adapter);
    void RunDeferredHandler(NDIS_HANDLE adapter);
    void OnTimerDue(NDIS_HANDLE timer);
    void RunTimer(NDIS_HANDLE timer);
    void CheckReleased(AdapterState& adapter, const std::string& when);
    // NDIS's device of the adapter, on the NT family.
    void PublishDevice(AdapterState& adapter);
    void WithdrawDevice(AdapterState& adapter);
    std::vector<ResourceDescriptor> BusResources(const AdapterState& adapter) const;

    sim::Scheduler& scheduler_;
    win32::Registry& registry_;
    bus::Bus& bus_;
    WindowsVersion family_;
    ObjectNamespace* objects_ = nullptr;
    vxd::VxdKernel* vxd_kernel_ = nullptr;
    Pool pool_;
    PacketPools packets_;
    IoSpace io_;

    NDIS_HANDLE next_handle_ = 0x100;
    std::optional<NDIS_HANDLE> wrapper_;
    // Keeps a terminated wrapper's handle from being accepted again, as wrapper_ still holds it.
    bool wrapper_terminated_ = false;
    // A copy, so the driver's own structure may go after registration. Empty until
    // RegisterMiniport succeeds; an adapter becomes initialized only once it is filled, which lets
    // HaltAdapter and ResetAdapter dereference it unchecked.
    std::optional<NDIS_MINIPORT_CHARACTERISTICS> miniport_;
    std::unique_ptr<std::max_align_t[]> globals_;
    std::map<NDIS_HANDLE, std::unique_ptr<AdapterState>> adapters_;
    std::map<NDIS_HANDLE, TimerState> timers_;
    std::map<NDIS_HANDLE, std::pair<NDIS_HANDLE, std::unique_ptr<Configuration>>> configurations_;
};

}  // namespace hvw::ndis
