// Interrupt connection and delivery: the line looked at in a device event, the ISR and the
// deferred handler each as a piece of the adapter's serialised work.

#include "host_internal.h"

namespace hvw::ndis {
namespace {

// An interrupt line that the driver keeps claiming but never quiets is a stuck card or driver;
// the host stops serving it again by itself after this many deferred handlers in a row.
constexpr int kMaxInterruptRounds = 64;

}  // namespace

NDIS_STATUS Host::RegisterInterrupt(NDIS_MINIPORT_INTERRUPT* interrupt, NDIS_HANDLE handle,
                                    UINT vector, BOOLEAN request_isr, BOOLEAN shared,
                                    NDIS_INTERRUPT_MODE mode) {
    interrupt->Id = 0;
    AdapterState* adapter = Adapter(handle);
    if (!adapter || knobs.fail_interrupt_registration) {
        return NDIS_STATUS_RESOURCE_CONFLICT;
    }
    if (adapter->interrupt) {
        Complain(handle, "interrupt registered twice");
        return NDIS_STATUS_FAILURE;
    }
    if (shared && !request_isr) {
        Complain(handle, "shared interrupt without an ISR");
        return NDIS_STATUS_FAILURE;
    }
    adapter->interrupt = NewHandle();
    adapter->request_isr = request_isr != 0;
    adapter->interrupt_mode = mode;
    adapter->interrupt_vector = vector;
    interrupt->Id = *adapter->interrupt;
    return NDIS_STATUS_SUCCESS;
}

void Host::DeregisterInterrupt(NDIS_MINIPORT_INTERRUPT* interrupt) {
    for (auto& [handle, adapter] : adapters_) {
        if (adapter->interrupt && *adapter->interrupt == interrupt->Id) {
            adapter->interrupt.reset();
            interrupt->Id = 0;
            return;
        }
    }
    Complain(0, "deregistered an interrupt that was not registered");
}

void Host::ScheduleLineSample(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || adapter->line_sample) {
        return;
    }
    adapter->line_sample = scheduler_.After(
        0, [this, handle] { SampleLine(handle); }, sim::EventClass::kDevice);
}

// While the deferred handler waits the line is not looked at: the driver quiets its card there,
// and the line is looked at again when it is done.
void Host::SampleLine(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter) {
        return;
    }
    adapter->line_sample.reset();
    if (!adapter->interrupt || adapter->halted || adapter->interrupt_queued ||
        adapter->deferred_queued || !bus_.InterruptAsserted(adapter->description.slot)) {
        return;
    }
    adapter->interrupt_queued = true;
    adapter->work.Submit([this, handle] { RunIsr(handle); });
}

// An interrupt whose vector the driver did not connect to never reaches it. A latched interrupt
// is served even if the line has dropped while it waited; a level-sensitive one only while the
// line is still up.
void Host::RunIsr(NDIS_HANDLE handle) {
    AdapterState& adapter = *Adapter(handle);
    adapter.interrupt_queued = false;
    const bus::SlotId slot = adapter.description.slot;
    if (!adapter.interrupt || adapter.halted ||
        adapter.interrupt_vector != bus_.InterruptLine(slot) ||
        (!bus_.InterruptAsserted(slot) && adapter.interrupt_mode != NdisInterruptLatched)) {
        return;
    }
    BOOLEAN recognised = FALSE;
    BOOLEAN queue_handler = FALSE;
    CallHandler(adapter, [&] {
        if (adapter.request_isr) {
            miniport_->ISRHandler(&recognised, &queue_handler, adapter.context);
        } else {
            miniport_->DisableInterruptHandler(adapter.context);
            recognised = queue_handler = TRUE;
        }
    });
    if (recognised && queue_handler) {
        adapter.deferred_queued = true;
        adapter.deferred_event = scheduler_.After(0, [this, handle] {
            AdapterState& state = *Adapter(handle);
            state.deferred_event.reset();
            state.work.Submit([this, handle] { RunDeferredHandler(handle); });
        });
    }
}

// A level-sensitive line that stays up after the deferred handler is served again, up to a
// limit: a line the driver never quiets is a stuck card or driver.
void Host::RunDeferredHandler(NDIS_HANDLE handle) {
    AdapterState& adapter = *Adapter(handle);
    adapter.deferred_queued = false;
    if (!adapter.interrupt || adapter.halted) {
        return;
    }
    CallHandler(adapter, [&] {
        miniport_->HandleInterruptHandler(adapter.context);
        if (miniport_->EnableInterruptHandler) {
            miniport_->EnableInterruptHandler(adapter.context);
        }
    });
    if (!bus_.InterruptAsserted(adapter.description.slot)) {
        adapter.unquieted_rounds = 0;
        return;
    }
    if (++adapter.unquieted_rounds < kMaxInterruptRounds) {
        ScheduleLineSample(handle);
    } else if (adapter.unquieted_rounds == kMaxInterruptRounds) {
        Complain(handle, "interrupt line never quieted");
    }
}

}  // namespace hvw::ndis
