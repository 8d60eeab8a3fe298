#pragma once

// One blocked wait: the thread, the objects it waits on and, once it has ended, how. It is
// listed with every object it waits on until it ends.

#include <optional>
#include <span>

#include "sim/scheduler.h"
#include "win32/waitable.h"

namespace hvw::win32 {

struct PendingWait {
    PendingWait(Thread& waiter, std::span<Waitable* const> waited_on)
        : thread(waiter), objects(waited_on) {}

    void Register();
    // Ends the wait as `object` satisfied it.
    void EndBy(const Waitable& object, bool abandoned);
    // Ends the wait as its deadline passed, from the deadline's own top-level event.
    void TimeOut();
    // Drops the wait without an outcome, for a thread that is shutting down.
    void Drop();

    Thread& thread;
    std::span<Waitable* const> objects;
    std::optional<WaitOutcome> outcome;
    std::optional<sim::EventId> deadline;

  private:
    void Unregister();
    void CancelDeadline();
};

}  // namespace hvw::win32
