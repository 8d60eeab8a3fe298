// Interrupt connection and delivery, and the deferred work that waits for a running handler.

#include <algorithm>

#include "host_internal.h"

namespace hvw::ndis {
namespace {

// An interrupt line that the driver keeps claiming but never quiets is a stuck card or driver;
// the host gives up after this many rounds in one delivery.
constexpr int kMaxInterruptRounds = 64;

}  // namespace

// The card tells of the line changes it makes itself; a handler's own register writes (an
// interrupt mask set while events wait) can raise the line too, so it is looked at after every
// handler.
void Host::RunDeferred(AdapterState& adapter) {
    const auto line_up = [&] {
        return adapter.interrupt && bus_.InterruptAsserted(adapter.description.slot);
    };
    adapter.interrupt_pending = adapter.interrupt_pending || line_up();
    for (;;) {
        if (adapter.in_handler || adapter.halted) {
            return;
        }
        if (adapter.interrupt_pending) {
            adapter.interrupt_pending = false;
            DeliverInterrupt(adapter);
            continue;
        }
        const auto queued = std::find_if(timers_.begin(), timers_.end(), [&](const auto& entry) {
            return entry.second.adapter == adapter.handle && entry.second.expiry_queued;
        });
        if (queued == timers_.end()) {
            return;
        }
        queued->second.expiry_queued = false;
        RunTimer(queued->second);
        adapter.interrupt_pending = line_up();
    }
}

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
            adapter->interrupt_pending = false;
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

void Host::SampleLine(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter) {
        return;
    }
    adapter->line_sample.reset();
    if (!adapter->interrupt || adapter->halted ||
        !bus_.InterruptAsserted(adapter->description.slot)) {
        return;
    }
    if (adapter->in_handler) {
        adapter->interrupt_pending = true;
        return;
    }
    DeliverInterrupt(*adapter);
}

// An interrupt whose vector the driver did not connect to never reaches it. A level-sensitive
// line is served for as long as it stays up and the driver claims it.
void Host::DeliverInterrupt(AdapterState& adapter) {
    const bus::SlotId slot = adapter.description.slot;
    if (adapter.interrupt_vector != bus_.InterruptLine(slot)) {
        return;
    }
    for (int round = 0; round < kMaxInterruptRounds; ++round) {
        // A latched interrupt is served once even if the line has dropped since.
        const bool latched_first = round == 0 && adapter.interrupt_mode == NdisInterruptLatched;
        if (!adapter.interrupt || adapter.halted ||
            (!bus_.InterruptAsserted(slot) && !latched_first)) {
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
        if (!recognised) {
            return;
        }
        if (queue_handler) {
            CallHandler(adapter, [&] {
                miniport_->HandleInterruptHandler(adapter.context);
                if (miniport_->EnableInterruptHandler) {
                    miniport_->EnableInterruptHandler(adapter.context);
                }
            });
        }
    }
    Complain(adapter.handle, "interrupt line never quieted");
}

}  // namespace hvw::ndis
