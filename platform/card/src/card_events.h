#pragma once

// The card's events on the machine's clock: all of them device events, and all cancelled with
// the card. Work events belong to one run of the firmware: an initialise in between drops them.

#include <cstdint>
#include <utility>
#include <vector>

#include "sim/scheduler.h"

namespace hvw::card {

class CardEvents {
  public:
    explicit CardEvents(sim::Scheduler& scheduler) : scheduler_(scheduler) {}
    ~CardEvents();
    CardEvents(const CardEvents&) = delete;
    CardEvents& operator=(const CardEvents&) = delete;

    sim::Microseconds Now() const { return scheduler_.Now(); }
    sim::EventId Schedule(sim::Microseconds delay, sim::Scheduler::Action action);
    template <typename Action>
    sim::EventId ScheduleWork(sim::Microseconds delay, Action action) {
        return Schedule(delay, [this, run = run_, action = std::move(action)]() mutable {
            if (run == run_) {
                action();
            }
        });
    }
    void Unschedule(sim::EventId id);
    // The firmware starts afresh: work scheduled until now never runs.
    void Restart() { ++run_; }

  private:
    sim::Scheduler& scheduler_;
    // Ids of events that may still be pending; the clock refuses those that ran or went.
    std::vector<sim::EventId> pending_;
    std::uint64_t run_ = 0;
};

}  // namespace hvw::card
