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

    bool RunsBefore(const HeapEntry& other) const {
        return due != other.due ? due < other.due : sequence < other.sequence;
    }
};

class EventHeap {
  public:
    bool Empty() const { return entries_.empty(); }
    const HeapEntry& Top() const { return entries_.front(); }

    // A slot is in at most one heap at a time.
    void Push(const HeapEntry& entry);
    HeapEntry PopTop();
    void Remove(std::uint32_t slot);

  private:
    void Place(std::size_t position, const HeapEntry& entry);
    void SiftUp(std::size_t position, HeapEntry entry);
    void SiftDown(std::size_t position, HeapEntry entry);
    void RemoveAt(std::size_t position);

    std::vector<HeapEntry> entries_;
    std::vector<std::uint32_t> position_of_slot_;
};

}  // namespace hvw::sim
