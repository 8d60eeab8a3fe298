#pragma once

// The one way a thread of the machine blocks: until one of some waitable things is signalled or a
// virtual-time deadline passes. Every wait goes through BlockUntil: WaitForSingleObject, Sleep,
// a message box, and later an empty message queue or a SendMessage to another process.
//
// On an emulated thread BlockUntil hands the turn back to the scheduler's thread and takes it
// again when the wait ends; on the scheduler's own thread (acting for the machine's owner) it
// runs the clock until then. Either way other processes run meanwhile, and the clock moves only
// while everything waits.
//
// A later layer makes a waitable of its own by deriving from Waitable: IsSignalledFor says
// whether a wait by that thread would end now (a queue holding input, a reply that has come),
// Acquire does what ending the wait does to the thing (nothing, for most), and the layer calls
// WakeWaiters whenever the thing may have become signalled. Waits end in the order they began;
// a signal that only one waiter can take (an auto-reset event, a free mutex) goes to the first.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "sim/virtual_time.h"

namespace hvw::win32 {

class Thread;
struct PendingWait;

enum class WaitEnd { kSignalled, kAbandoned, kTimedOut };

struct WaitOutcome {
    WaitEnd end = WaitEnd::kTimedOut;
    std::size_t index = 0;  // which of the objects ended the wait; 0 for a time-out
    friend bool operator==(const WaitOutcome&, const WaitOutcome&) = default;
};

class Waitable {
  public:
    Waitable() = default;
    Waitable(const Waitable&) = delete;
    Waitable& operator=(const Waitable&) = delete;
    virtual ~Waitable();

    // Whether a wait by `waiter` would end now.
    virtual bool IsSignalledFor(const Thread& waiter) const = 0;
    // What ending a wait of `waiter` does to the object; true when it finds the object
    // abandoned (a mutex whose owner ended without releasing it).
    virtual bool Acquire(Thread& waiter);

  protected:
    // Ends, in the order they began, every wait the object now satisfies.
    void WakeWaiters();

  private:
    friend struct PendingWait;
    std::vector<PendingWait*> waiters_;
};

// Blocks the calling thread until one of `objects` is signalled for it (the first one that is,
// in order) or the clock reaches `deadline` (none: no time-out). A wait that can end at once
// ends without giving up the turn; one whose deadline has passed then times out at once, except
// a wait on nothing, which always lets everything due first run (Sleep(0) gives up the turn).
// The objects must outlive the wait.
WaitOutcome BlockUntil(std::span<Waitable* const> objects,
                       std::optional<sim::Microseconds> deadline);

}  // namespace hvw::win32
