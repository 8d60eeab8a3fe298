/*
 * Blocks the calling thread until one of several objects is signalled or a deadline passes.
 * BlockUntil takes an object that is ready at once; otherwise it puts a PendingWait on the
 * objects' waiter lists, sets a clock event if there is a deadline, and blocks. WakeWaiters or the
 * clock then ends the wait, which leaves the lists, stores its outcome and wakes the thread.
 */
#include "win32/waitable.h"

#include <algorithm>

#include "pending_wait.h"
#include "platform_fault.h"
#include "win32/calling_thread.h"
#include "win32/process.h"
#include "win32/thread.h"
#include "win32/user_side.h"

namespace hvw::win32 {

Waitable::~Waitable() {
    if (!waiters_.empty()) {
        PlatformFault("a waitable object died while a thread waited on it");
    }
}

// By default a wait changes nothing in the object and does not count as abandoned.
bool Waitable::Acquire(Thread& /*waiter*/) {
    return false;
}

// Ending a wait takes it off this list, so the same position is looked at again.
void Waitable::WakeWaiters() {
    for (std::size_t i = 0; i < waiters_.size();) {
        PendingWait& wait = *waiters_[i];
        if (!IsSignalledFor(wait.thread)) {
            ++i;
            continue;
        }
        // Acquire runs before the next waiter is tested, so an object it uses up is no longer
        // signalled for those behind.
        wait.EndBy(*this, Acquire(wait.thread));
    }
}

void PendingWait::Register() {
    for (Waitable* object : objects) {
        object->waiters_.push_back(this);
    }
}

void PendingWait::Unregister() {
    for (Waitable* object : objects) {
        std::erase(object->waiters_, this);
    }
}

void PendingWait::CancelDeadline() {
    if (deadline) {
        thread.OwningProcess().User().Clock().Cancel(*deadline);
        deadline.reset();
    }
}

// The outcome holds the object's position: b in {a, b, c} gives 1, and an object listed twice
// gives its first place.
void PendingWait::EndBy(const Waitable& object, bool abandoned) {
    const auto found = std::find(objects.begin(), objects.end(), &object);
    Unregister();
    CancelDeadline();
    outcome = WaitOutcome{abandoned ? WaitEnd::kAbandoned : WaitEnd::kSignalled,
                          static_cast<std::size_t>(found - objects.begin())};
    thread.WakeFromWait(false);
}

void PendingWait::TimeOut() {
    deadline.reset();
    Unregister();
    outcome = WaitOutcome{WaitEnd::kTimedOut, 0};
    thread.WakeFromWait(true);
}

void PendingWait::Drop() {
    Unregister();
    CancelDeadline();
}

WaitOutcome BlockUntil(std::span<Waitable* const> objects,
                       std::optional<sim::Microseconds> deadline) {
    Thread& thread = CallingThread();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignalledFor(thread)) {
            const bool abandoned = objects[i]->Acquire(thread);
            return {abandoned ? WaitEnd::kAbandoned : WaitEnd::kSignalled, i};
        }
    }
    sim::Scheduler& clock = thread.OwningProcess().User().Clock();
    if (!objects.empty() && deadline && *deadline <= clock.Now()) {
        return {WaitEnd::kTimedOut, 0};
    }
    // The waiter lists and the clock callback point into this stack frame, so the wait must be off
    // both before the function returns.
    PendingWait wait(thread, objects);
    wait.Register();
    if (deadline) {
        wait.deadline = clock.At(*deadline, [&wait] { wait.TimeOut(); });
    }
    thread.Block(wait);
    return wait.outcome.value_or(WaitOutcome{WaitEnd::kTimedOut, 0});
}

}  // namespace hvw::win32
