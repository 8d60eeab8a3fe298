#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

namespace hvw::sim {

// Virtual time in microseconds since the machine was switched on.
using Microseconds = std::uint64_t;

struct EventId {
    std::uint64_t value = 0;
    friend bool operator==(EventId, EventId) = default;
};

// Who may run an event. Device events (a card finishing a command, later the air delivering a
// frame) run whenever the clock moves, also while a driver stalls inside a handler; top-level
// events (deferred handlers, miniport timers, later user processes) run only when the machine's
// owner runs the queue, never on the stack of code that stalls.
enum class EventClass { kDevice, kTopLevel };

// The machine's virtual clock and its queue of timed events. Nothing here reads the host clock:
// time moves only when the owner runs the queue or a component stalls, so every run is repeatable.
// Events due at the same time run in the order they were scheduled. Running the queue from inside
// an event (a stall inside a handler, say) is allowed and keeps that order.
class Scheduler {
  public:
    using Action = std::function<void()>;

    Microseconds Now() const { return now_; }

    // An event scheduled in the past runs at the current time.
    EventId At(Microseconds when, Action action, EventClass event_class = EventClass::kTopLevel);
    EventId After(Microseconds delay, Action action,
                  EventClass event_class = EventClass::kTopLevel) {
        return At(now_ + delay, std::move(action), event_class);
    }

    // False when the event already ran or was cancelled.
    bool Cancel(EventId id);
    bool IsPending(EventId id) const { return due_.contains(id.value); }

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
    using Key = std::pair<Microseconds, std::uint64_t>;  // (due time, order of scheduling)

    Microseconds now_ = 0;
    std::uint64_t next_sequence_ = 1;
    struct Event {
        Action action;
        EventClass event_class = EventClass::kTopLevel;
    };
    void Run(std::map<Key, Event>::iterator event);

    std::map<Key, Event> queue_;
    std::unordered_map<std::uint64_t, Microseconds> due_;
};

}  // namespace hvw::sim
