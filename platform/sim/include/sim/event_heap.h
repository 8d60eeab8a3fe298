// The scheduler's queue of one event class: a 4-ary min-heap of small entries ordered by due time,
// then by order of scheduling, that knows where each event's entry sits so it can drop one early.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/virtual_time.h"

namespace hvw::sim {

struct HeapEntry {
    Microseconds due = 0;
    std::uint64_t sequence = 0;  // order of scheduling, shared by every class
    std::uint32_t slot = 0;      // the event's place in the scheduler's slab

    // Without branches: heap order decides by data the predictor cannot guess.
    bool RunsBefore(const HeapEntry& other) const {
        return (due < other.due) | ((due == other.due) & (sequence < other.sequence));
    }
};

// Taking the first entry leaves a hole at the root that the next push fills, so a timer that
// re-arms itself as it runs, or a timeout cancelled soon after it was armed, costs one step
// rather than a walk down and back up the heap.
class EventHeap {
  public:
    bool Empty() const { return entries_.empty(); }
    const HeapEntry& Top() const;

    // A slot is in at most one heap at a time.
    void Push(const HeapEntry& entry);
    HeapEntry PopTop();
    void Remove(std::uint32_t slot);

  private:
    void Place(std::size_t position, const HeapEntry& entry);
    void SiftUp(std::size_t position, HeapEntry entry);
    void SiftDown(std::size_t position, HeapEntry entry);
    // Moves the last entry into `position`, whose parent it does not precede, and sinks it.
    void FillFromLast(std::size_t position);
    std::size_t EarliestChild(std::size_t position) const;
    void FillHole();
    void RemoveAt(std::size_t position);

    std::vector<HeapEntry> entries_;
    std::vector<std::uint32_t> position_of_slot_;
    bool hole_at_root_ = false;  // then entries_[0] is no entry and at least one other is
};

}  // namespace hvw::sim
