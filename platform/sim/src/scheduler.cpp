/*
 * Events sit in the slots of slots_, while the two heaps hold just each event's due time, sequence
 * number and slot index. At fills a slot and pushes its entry into the heap of its class; RunTopOf
 * pops an entry, frees the slot, moves the clock and calls the action. RunNext and RunUntil pick
 * between both heaps through EarliestHeap, whereas Stall looks at the device heap alone. The
 * clock, the slots, their free list and the sequence counter are common to both classes.
 */
#include "sim/scheduler.h"

#include <algorithm>

namespace hvw::sim {
namespace {

constexpr int kSlotBits = 32;

// The generation fills the upper half: slot 5 in generation 2 gives 0x200000005.
EventId IdOf(std::uint32_t slot, std::uint32_t generation) {
    return EventId{std::uint64_t{generation} << kSlotBits | slot};
}

}  // namespace

EventId Scheduler::At(Microseconds when, Action action, EventClass event_class) {
    const std::uint32_t slot = TakeSlot();
    // TakeSlot may grow slots_ and move its elements, so the reference is taken only after it.
    Slot& event = slots_[slot];
    event.action = std::move(action);
    event.event_class = event_class;
    event.pending = true;
    // One counter numbers the events of both heaps, which is what lets EarliestHeap settle a tie
    // in due time between them.
    HeapOf(event_class).Push(HeapEntry{std::max(when, now_), next_sequence_++, slot});
    return IdOf(slot, event.generation);
}

bool Scheduler::Cancel(EventId id) {
    const std::optional<std::uint32_t> slot = PendingSlot(id);
    if (!slot) {
        return false;
    }
    HeapOf(slots_[*slot].event_class).Remove(*slot);
    // The action dies only once its slot is free: its captures may cancel or schedule too.
    const Action cancelled = ReleaseSlot(*slot);
    return true;
}

std::optional<std::uint32_t> Scheduler::PendingSlot(EventId id) const {
    const auto slot = static_cast<std::uint32_t>(id.value);
    const auto generation = static_cast<std::uint32_t>(id.value >> kSlotBits);
    if (slot >= slots_.size() || !slots_[slot].pending || slots_[slot].generation != generation) {
        return std::nullopt;
    }
    return slot;
}

std::optional<Microseconds> Scheduler::NextDue() const {
    if (device_events_.Empty() && top_level_events_.Empty()) {
        return std::nullopt;
    }
    if (device_events_.Empty()) {
        return top_level_events_.Top().due;
    }
    if (top_level_events_.Empty()) {
        return device_events_.Top().due;
    }
    return std::min(device_events_.Top().due, top_level_events_.Top().due);
}

EventHeap& Scheduler::HeapOf(EventClass event_class) {
    return event_class == EventClass::kDevice ? device_events_ : top_level_events_;
}

EventHeap* Scheduler::EarliestHeap() {
    if (device_events_.Empty()) {
        return top_level_events_.Empty() ? nullptr : &top_level_events_;
    }
    if (top_level_events_.Empty() || device_events_.Top().RunsBefore(top_level_events_.Top())) {
        return &device_events_;
    }
    return &top_level_events_;
}

std::uint32_t Scheduler::TakeSlot() {
    if (first_free_ == kNoSlot) {
        slots_.emplace_back();
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    const std::uint32_t slot = first_free_;
    first_free_ = slots_[slot].next_free;
    return slot;
}

// A new generation refuses every id handed out for the slot so far.
Scheduler::Action Scheduler::ReleaseSlot(std::uint32_t slot) {
    Slot& event = slots_[slot];
    event.pending = false;
    // On wrapping, the generation skips 0, which would let slot 0 match a default EventId.
    event.generation = event.generation == 0xFFFFFFFF ? 1 : event.generation + 1;
    event.next_free = first_free_;
    first_free_ = slot;
    return std::move(event.action);
}

// The event leaves the queue and its slot before it runs, so that it may schedule, cancel or run
// the queue.
void Scheduler::RunTopOf(EventHeap& heap) {
    const HeapEntry entry = heap.PopTop();
    // The action moves to this stack frame because it may grow slots_ or refill its own old slot
    // while it runs.
    Action action = ReleaseSlot(entry.slot);
    // A timer due at 4 that waited out a stall to 10 runs at 10.
    now_ = std::max(now_, entry.due);
    action();
}

bool Scheduler::RunNext() {
    EventHeap* const heap = EarliestHeap();
    if (heap == nullptr) {
        return false;
    }
    RunTopOf(*heap);
    return true;
}

void Scheduler::Stall(Microseconds delta) {
    const Microseconds until = now_ + delta;
    // The top is read afresh on each pass, since a device event may schedule another one that
    // falls due within the same stall.
    while (!device_events_.Empty() && device_events_.Top().due <= until) {
        RunTopOf(device_events_);
    }
    // A device event that stalls may already have carried the clock beyond `until`.
    now_ = std::max(now_, until);
}

void Scheduler::RunUntil(Microseconds until) {
    until = std::max(until, now_);
    for (EventHeap* heap = EarliestHeap(); heap != nullptr && heap->Top().due <= until;
         heap = EarliestHeap()) {
        RunTopOf(*heap);
    }
    now_ = std::max(now_, until);
}

std::size_t Scheduler::RunUntilIdle(std::size_t limit) {
    std::size_t ran = 0;
    // The limit is tested first, so that no event runs beyond it.
    while (ran < limit && RunNext()) {
        ++ran;
    }
    return ran;
}

}  // namespace hvw::sim
