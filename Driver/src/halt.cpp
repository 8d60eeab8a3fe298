#include "hvxwnds/miniport.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/registers.h"
#include "hvxwnds/restart.h"

namespace hvxwnds {
namespace {

constexpr ULONG kTimerRoutineGraceMicroseconds = 1000;

void StopPeriodicTimer(AdapterContext& adapter) {
    if (!adapter.timer_running) {
        return;
    }
    adapter.timer_running = 0;
    BOOLEAN cancelled = FALSE;
    NdisMCancelTimer(&adapter.periodic_timer, &cancelled);
    if (!cancelled) {
        NdisMSleep(kTimerRoutineGraceMicroseconds);
    }
}

void ReleaseRegisterSpace(AdapterContext& adapter) {
    if (adapter.registers_mapped) {
        NdisMUnmapIoSpace(adapter.adapter_handle, adapter.register_base, adapter.register_length);
        adapter.registers_mapped = 0;
    }
    if (adapter.attribute_mapped) {
        NdisMUnmapIoSpace(adapter.adapter_handle, adapter.attribute_base, adapter.attribute_length);
        adapter.attribute_mapped = 0;
    }
    if (adapter.ports_registered) {
        NdisMDeregisterIoPortRange(adapter.adapter_handle,
                                   static_cast<UINT>(adapter.register_physical.QuadPart),
                                   adapter.register_length, adapter.register_base);
        adapter.ports_registered = 0;
    }
}

void LeaveAdapterList(AdapterContext& adapter) {
    if (!adapter.in_adapter_list) {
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
    adapter.in_adapter_list = 0;
}

}  // namespace

// Also the clean-up of a failed initialisation: it gives back only what was registered, mapped
// or allocated, and touches the card only when its registers are reachable.
void MiniportHalt(NDIS_MINIPORT_CONTEXT context) {
    if (!context) {
        return;
    }
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    adapter.halting = 1;
    if (!adapter.card_gone && RegistersReachable(adapter)) {
        DisableMac(adapter);
    }
    StopPeriodicTimer(adapter);
    if (adapter.shutdown_handler_registered) {
        NdisMDeregisterAdapterShutdownHandler(adapter.adapter_handle);
        adapter.shutdown_handler_registered = 0;
    }
    if (adapter.interrupt_registered) {
        NdisMDeregisterInterrupt(&adapter.interrupt);
        adapter.interrupt_registered = 0;
    }
    ReleaseRegisterSpace(adapter);
    LeaveAdapterList(adapter);
    FreeParameterTexts(adapter);
    if (adapter.key_cache) {
        NdisZeroMemory(adapter.key_cache, kKeyCacheBytes);
        NdisFreeMemory(adapter.key_cache, kKeyCacheBytes, 0);
    }
    NdisZeroMemory(&adapter, sizeof adapter);
    NdisFreeMemory(&adapter, sizeof adapter, 0);
}

}  // namespace hvxwnds
