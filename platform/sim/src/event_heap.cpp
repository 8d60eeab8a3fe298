#include "sim/event_heap.h"

namespace hvw::sim {
namespace {

// Four children per node halve the depth of a binary heap; the children of one node share a
// cache line or two, so the wider comparison costs little.
constexpr std::size_t kArity = 4;

std::size_t Parent(std::size_t position) {
    return (position - 1) / kArity;
}

std::size_t FirstChild(std::size_t position) {
    return position * kArity + 1;
}

}  // namespace

void EventHeap::Push(const HeapEntry& entry) {
    if (entry.slot >= position_of_slot_.size()) {
        position_of_slot_.resize(entry.slot + 1);
    }
    entries_.emplace_back();
    SiftUp(entries_.size() - 1, entry);
}

HeapEntry EventHeap::PopTop() {
    const HeapEntry top = entries_.front();
    RemoveAt(0);
    return top;
}

void EventHeap::Remove(std::uint32_t slot) {
    RemoveAt(position_of_slot_[slot]);
}

void EventHeap::Place(std::size_t position, const HeapEntry& entry) {
    entries_[position] = entry;
    position_of_slot_[entry.slot] = static_cast<std::uint32_t>(position);
}

// Both sifts carry the entry along and write it once where it comes to rest.
void EventHeap::SiftUp(std::size_t position, HeapEntry entry) {
    while (position > 0) {
        const std::size_t parent = Parent(position);
        if (!entry.RunsBefore(entries_[parent])) {
            break;
        }
        Place(position, entries_[parent]);
        position = parent;
    }
    Place(position, entry);
}

void EventHeap::SiftDown(std::size_t position, HeapEntry entry) {
    const std::size_t size = entries_.size();
    for (;;) {
        const std::size_t first = FirstChild(position);
        if (first >= size) {
            break;
        }
        std::size_t earliest = first;
        const std::size_t end = first + kArity < size ? first + kArity : size;
        for (std::size_t child = first + 1; child < end; ++child) {
            if (entries_[child].RunsBefore(entries_[earliest])) {
                earliest = child;
            }
        }
        if (!entries_[earliest].RunsBefore(entry)) {
            break;
        }
        Place(position, entries_[earliest]);
        position = earliest;
    }
    Place(position, entry);
}

// The last entry fills the hole and moves whichever way restores the order.
void EventHeap::RemoveAt(std::size_t position) {
    const HeapEntry last = entries_.back();
    entries_.pop_back();
    if (position == entries_.size()) {
        return;
    }
    if (position > 0 && last.RunsBefore(entries_[Parent(position)])) {
        SiftUp(position, last);
    } else {
        SiftDown(position, last);
    }
}

}  // namespace hvw::sim
