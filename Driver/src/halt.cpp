#include "hvxwnds/miniport.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/registers.h"
#include "hvxwnds/restart.h"
#include "hvxwnds/transmit.h"
#include "hvxwnds/vxd_registration.h"

namespace hvxwnds {
namespace {

constexpr ULONG kTimerRoutineGraceMicroseconds = 1000;

void StopPeriodicTimer(AdapterContext& adapter) {
    if (!adapter.link.timer_running) {
        return;
    }
    adapter.link.timer_running = 0;
    BOOLEAN cancelled = FALSE;
    NdisMCancelTimer(&adapter.link.periodic_timer, &cancelled);
    if (!cancelled) {
        NdisMSleep(kTimerRoutineGraceMicroseconds);
    }
}

void ReleaseRegisterSpace(AdapterContext& adapter) {
    if (adapter.registrations.registers_mapped) {
        NdisMUnmapIoSpace(adapter.adapter_handle, adapter.card.register_base,
                          adapter.card.register_length);
        adapter.registrations.registers_mapped = 0;
    }
    if (adapter.registrations.attribute_mapped) {
        NdisMUnmapIoSpace(adapter.adapter_handle, adapter.card.attribute_base,
                          adapter.card.attribute_length);
        adapter.registrations.attribute_mapped = 0;
    }
    if (adapter.registrations.ports_registered) {
        NdisMDeregisterIoPortRange(adapter.adapter_handle,
                                   static_cast<UINT>(adapter.card.register_physical.QuadPart),
                                   adapter.card.register_length, adapter.card.register_base);
        adapter.registrations.ports_registered = 0;
    }
}

void LeaveAdapterList(AdapterContext& adapter) {
    if (!adapter.registrations.in_adapter_list) {
        return;
    }
    DriverRecord& driver = Driver();
    for (AdapterContext** link = &driver.adapter_list; *link; link = &(*link)->next_adapter) {
        if (*link == &adapter) {
            *link = adapter.next_adapter;
            break;
        }
    }
    --driver.adapter_count;
    adapter.registrations.in_adapter_list = 0;
}

}  // namespace

// Also the clean-up of a failed initialisation: it gives back only what was registered, mapped
// or allocated, and touches the card only when its registers are reachable. The virtual device
// lets go of the adapter first, so none of its requests meets a half-released adapter.
void MiniportHalt(NDIS_MINIPORT_CONTEXT context) {
    if (!context) {
        return;
    }
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    DeregisterFromVxd(adapter.registrations.vxd_registration);
    adapter.registrations.vxd_registration = 0;
    adapter.halting = 1;
    CompleteTransmitQueue(adapter, NDIS_STATUS_FAILURE);
    if (!adapter.card_gone && RegistersReachable(adapter)) {
        DisableMac(adapter);
    }
    StopPeriodicTimer(adapter);
    if (adapter.registrations.shutdown_handler_registered) {
        NdisMDeregisterAdapterShutdownHandler(adapter.adapter_handle);
        adapter.registrations.shutdown_handler_registered = 0;
    }
    if (adapter.registrations.interrupt_registered) {
        NdisMDeregisterInterrupt(&adapter.registrations.interrupt);
        adapter.registrations.interrupt_registered = 0;
    }
    ReleaseRegisterSpace(adapter);
    LeaveAdapterList(adapter);
    FreeParameterTexts(adapter);
    if (adapter.keys.key_cache) {
        NdisZeroMemory(adapter.keys.key_cache, kKeyCacheBytes);
        NdisFreeMemory(adapter.keys.key_cache, kKeyCacheBytes, 0);
    }
    NdisZeroMemory(&adapter, sizeof adapter);
    NdisFreeMemory(&adapter, sizeof adapter, 0);
}

}  // namespace hvxwnds
