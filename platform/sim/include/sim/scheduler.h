// The machine's virtual clock and its deterministic queue of timed events, in two classes: device
// events, which run whenever the clock moves, and top-level events, which wait for the owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/event_heap.h"
#include "sim/inline_action.h"
#include "sim/virtual_time.h"

namespace hvw::sim {

// Names one scheduled event: its slot in the scheduler and that slot's generation, so an id
// whose event ran or was cancelled is refused even after the slot serves another event.
struct EventId {
    std::uint64_t value = 0;
    friend bool operator==(EventId, EventId) = default;
};

// Who may run an event. Device events (a card finishing a command, later the air delivering a
// frame) run whenever the clock moves, also while a driver stalls inside a handler; top-level
// events (deferred handlers, miniport timers, later user processes) run only when the machine's
// owner runs the queue, never on the stack of code that stalls.
enum class EventClass { kDevice, kTopLevel };

// Nothing here reads the host clock: time moves only when the owner runs the queue or a component
// stalls, so every run is repeatable. At the top level, events due at the same time run in the
// order they were scheduled, whatever their class. An event may schedule, cancel, stall or run
// the queue itself. Once the queue has grown to its working size, scheduling, cancelling and
// running an event allocate nothing, as long as its captures fit InlineAction::kCapacity.
//
// RunUntil, Advance, RunNext and RunUntilIdle are the top level. Called from inside an event they
// still are: they run top-level events too, on that event's stack, in the usual order. Only the
// machine's owner may do that (a test driving the machine from a callback, say); code that waits
// inside a handler stalls instead.
class Scheduler {
  public:
    using Action = InlineAction;

    Microseconds Now() const { return now_; }

    // An event scheduled in the past runs at the current time.
    EventId At(Microseconds when, Action action, EventClass event_class = EventClass::kTopLevel);
    EventId After(Microseconds delay, Action action,
                  EventClass event_class = EventClass::kTopLevel) {
        return At(now_ + delay, std::move(action), event_class);
    }

    // False when the event already ran, is running or was cancelled.
    bool Cancel(EventId id);
    bool IsPending(EventId id) const { return PendingSlot(id).has_value(); }

    // The earliest due time of either class; after a stall it may lie before Now(), for the
    // top-level events still waiting.
    std::optional<Microseconds> NextDue() const;

    // Runs every event due at or before `until`, then leaves the clock at `until`. A time already
    // past means now: the clock never goes back.
    void RunUntil(Microseconds until);
    void Advance(Microseconds delta) { RunUntil(now_ + delta); }

    // A stall: moves the clock on by `delta`, running only the device events that fall due.
    // Top-level events due meanwhile wait, in their order, for the next RunUntil or RunNext.
    void Stall(Microseconds delta);

    // Runs the earliest event, moving the clock to its time; false when nothing is scheduled.
    bool RunNext();

    // Runs events until none is left or `limit` have run (periodic events never leave the queue
    // empty); returns how many ran.
    std::size_t RunUntilIdle(std::size_t limit = 1'000'000);

  private:
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;

    struct Slot {
        Action action;
        std::uint32_t generation = 1;  // never 0, so no id is 0
        std::uint32_t next_free = 0;
        EventClass event_class = EventClass::kTopLevel;
        bool pending = false;
    };

    std::optional<std::uint32_t> PendingSlot(EventId id) const;
    EventHeap& HeapOf(EventClass event_class);
    // The heap whose first event runs first at the top level; null when both are empty.
    EventHeap* EarliestHeap();
    std::uint32_t TakeSlot();
    Action ReleaseSlot(std::uint32_t slot);
    void RunTopOf(EventHeap& heap);

    Microseconds now_ = 0;
    std::uint64_t next_sequence_ = 0;
    std::vector<Slot> slots_;
    std::uint32_t first_free_ = kNoSlot;
    EventHeap device_events_;
    EventHeap top_level_events_;
};

}  // namespace hvw::sim
