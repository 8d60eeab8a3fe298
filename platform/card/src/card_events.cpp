#include "card_events.h"

#include <memory>

namespace hvw::card {

CardEvents::~CardEvents() {
    for (const std::uint64_t id : pending_) {
        scheduler_.Cancel(sim::EventId{id});
    }
}

sim::EventId CardEvents::Schedule(sim::Microseconds delay, std::function<void()> action) {
    auto own_id = std::make_shared<std::uint64_t>(0);
    const sim::EventId id = scheduler_.After(
        delay,
        [this, own_id, action = std::move(action)] {
            pending_.erase(*own_id);
            action();
        },
        sim::EventClass::kDevice);
    *own_id = id.value;
    pending_.insert(id.value);
    return id;
}

sim::EventId CardEvents::ScheduleWork(sim::Microseconds delay, std::function<void()> action) {
    return Schedule(delay, [this, run = run_, action = std::move(action)] {
        if (run == run_) {
            action();
        }
    });
}

void CardEvents::Unschedule(sim::EventId id) {
    scheduler_.Cancel(id);
    pending_.erase(id.value);
}

}  // namespace hvw::card
