// Miniport timers on the virtual clock, and the processor stall.

#include "host_internal.h"

namespace hvw::ndis {

// Finds the host's state through the Id that InitializeTimer wrote into the driver's structure.
// The complaint carries handle 0 because an unknown timer leads to no adapter.
TimerState* Host::Timer(const NDIS_MINIPORT_TIMER* timer) {
    const auto found = timers_.find(timer->Id);
    if (found == timers_.end()) {
        Complain(0, "use of an uninitialised timer");
        return nullptr;
    }
    return &found->second;
}

void Host::InitializeTimer(NDIS_MINIPORT_TIMER* timer, NDIS_HANDLE adapter,
                           PNDIS_TIMER_FUNCTION function, void* context) {
    timer->Id = NewHandle();
    timers_[timer->Id] = TimerState{adapter, function, context, std::nullopt, 0, false};
}

void Host::SetTimer(NDIS_MINIPORT_TIMER* timer, UINT milliseconds, bool periodic) {
    TimerState* state = Timer(timer);
    if (!state) {
        return;
    }
    // Setting an armed timer replaces its due time. Without the cancel, the earlier event would
    // still fire beside the new one.
    if (state->event) {
        scheduler_.Cancel(*state->event);
    }
    // A period of zero marks a one-shot timer; OnTimerDue rearms only when it is nonzero.
    state->period_ms = periodic ? milliseconds : 0;
    const NDIS_HANDLE id = timer->Id;
    state->event =
        scheduler_.After(sim::Microseconds{milliseconds} * 1000, [this, id] { OnTimerDue(id); });
}

// Reports TRUE when an expiry was scheduled or waiting in the adapter's work queue. A one-shot
// timer whose handler has already begun gives FALSE.
void Host::CancelTimer(NDIS_MINIPORT_TIMER* timer, BOOLEAN* cancelled) {
    *cancelled = FALSE;
    TimerState* state = Timer(timer);
    if (!state) {
        return;
    }
    // An expiry that is waiting for the running handler has not started: it is dropped too.
    const bool was_queued = state->event.has_value() || state->expiry_queued;
    if (state->event) {
        scheduler_.Cancel(*state->event);
        state->event.reset();
    }
    // The work item stays in the queue, but RunTimer finds this flag cleared and returns without
    // calling the driver.
    state->expiry_queued = false;
    state->period_ms = 0;
    *cancelled = was_queued ? TRUE : FALSE;
}

void Host::OnTimerDue(NDIS_HANDLE id) {
    TimerState& timer = timers_.at(id);
    timer.event.reset();
    // The next period is armed before the handler is queued, so it counts from the due time and
    // not from when the handler gets to run.
    if (timer.period_ms != 0) {
        timer.event = scheduler_.After(sim::Microseconds{timer.period_ms} * 1000,
                                       [this, id] { OnTimerDue(id); });
    }
    AdapterState* adapter = Adapter(timer.adapter);
    if (!adapter || adapter->halted) {
        Complain(timer.adapter, "timer fired for an adapter that is not running");
        return;
    }
    // Expiries that pile up behind a busy handler merge into one. A 10 ms timer held up for 30 ms
    // calls the driver once, not three times.
    if (timer.expiry_queued) {
        return;
    }
    timer.expiry_queued = true;
    adapter->work.Submit([this, id] { RunTimer(id); });
}

// An expiry cancelled while it waited is dropped.
void Host::RunTimer(NDIS_HANDLE id) {
    TimerState& timer = timers_.at(id);
    AdapterState* adapter = Adapter(timer.adapter);
    if (!timer.expiry_queued || !adapter || adapter->halted) {
        return;
    }
    // Cleared before the call, so an expiry that falls due while the function runs can be queued
    // again.
    timer.expiry_queued = false;
    const PNDIS_TIMER_FUNCTION function = timer.function;
    void* context = timer.context;
    CallHandler(*adapter, [&] { function(nullptr, context, nullptr, nullptr); });
}

void Host::Stall(ULONG microseconds) {
    scheduler_.Stall(microseconds);
}

}  // namespace hvw::ndis
