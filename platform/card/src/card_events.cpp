/*
 * Remembers the ids of events put on the shared scheduler, so that the destructor can cancel
 * actions that would otherwise run after the card is gone.
 */
#include "card_events.h"

#include <algorithm>

namespace hvw::card {

CardEvents::~CardEvents() {
    for (const sim::EventId id : pending_) {
        scheduler_.Cancel(id);
    }
}

sim::EventId CardEvents::Schedule(sim::Microseconds delay, sim::Scheduler::Action action) {
    // Ids that have run or been cancelled are dropped here, which keeps the list from growing with
    // every event.
    std::erase_if(pending_, [this](sim::EventId id) { return !scheduler_.IsPending(id); });
    const sim::EventId id = scheduler_.After(delay, std::move(action), sim::EventClass::kDevice);
    pending_.push_back(id);
    return id;
}

void CardEvents::Unschedule(sim::EventId id) {
    scheduler_.Cancel(id);
}

}  // namespace hvw::card
