#include "sim/scheduler.h"

#include <algorithm>

namespace hvw::sim {

EventId Scheduler::At(Microseconds when, Action action, EventClass event_class) {
    const Microseconds due = std::max(when, now_);
    const std::uint64_t sequence = next_sequence_++;
    queue_.emplace(Key{due, sequence}, Event{std::move(action), event_class});
    due_.emplace(sequence, due);
    return EventId{sequence};
}

bool Scheduler::Cancel(EventId id) {
    const auto found = due_.find(id.value);
    if (found == due_.end()) {
        return false;
    }
    queue_.erase(Key{found->second, id.value});
    due_.erase(found);
    return true;
}

std::optional<Microseconds> Scheduler::NextDue() const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.begin()->first.first;
}

// The event leaves the queue before it runs, so that it may schedule, cancel or run the queue.
void Scheduler::Run(std::map<Key, Event>::iterator event) {
    auto node = queue_.extract(event);
    due_.erase(node.key().second);
    now_ = std::max(now_, node.key().first);
    node.mapped().action();
}

bool Scheduler::RunNext() {
    if (queue_.empty()) {
        return false;
    }
    Run(queue_.begin());
    return true;
}

void Scheduler::Stall(Microseconds delta) {
    const Microseconds until = now_ + delta;
    for (;;) {
        const auto device = std::find_if(queue_.begin(), queue_.end(), [](const auto& entry) {
            return entry.second.event_class == EventClass::kDevice;
        });
        if (device == queue_.end() || device->first.first > until) {
            break;
        }
        Run(device);
    }
    now_ = std::max(now_, until);
}

void Scheduler::RunUntil(Microseconds until) {
    until = std::max(until, now_);
    while (!queue_.empty() && queue_.begin()->first.first <= until) {
        RunNext();
    }
    now_ = std::max(now_, until);
}

std::size_t Scheduler::RunUntilIdle(std::size_t limit) {
    std::size_t ran = 0;
    while (ran < limit && RunNext()) {
        ++ran;
    }
    return ran;
}

}  // namespace hvw::sim
