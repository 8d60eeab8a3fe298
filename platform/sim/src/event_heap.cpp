#include "sim/event_heap.h"

#include <algorithm>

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

const HeapEntry& EventHeap::Top() const {
    return hole_at_root_ ? entries_[EarliestChild(0)] : entries_.front();
}

void EventHeap::Push(const HeapEntry& entry) {
    if (entry.slot >= position_of_slot_.size()) {
        position_of_slot_.resize(entry.slot + 1);
    }
    if (hole_at_root_) {
        hole_at_root_ = false;
        SiftDown(0, entry);
        return;
    }
    entries_.emplace_back();
    SiftUp(entries_.size() - 1, entry);
}

HeapEntry EventHeap::PopTop() {
    FillHole();
    const HeapEntry top = entries_.front();
    RemoveAt(0);
    return top;
}

void EventHeap::Remove(std::uint32_t slot) {
    FillHole();
    RemoveAt(position_of_slot_[slot]);
}

void EventHeap::Place(std::size_t position, const HeapEntry& entry) {
    entries_[position] = entry;
    position_of_slot_[entry.slot] = static_cast<std::uint32_t>(position);
}

// The sifts carry the entry along and write it once where it comes to rest.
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
    while (FirstChild(position) < entries_.size()) {
        const std::size_t earliest = EarliestChild(position);
        if (!entries_[earliest].RunsBefore(entry)) {
            break;
        }
        Place(position, entries_[earliest]);
        position = earliest;
    }
    Place(position, entry);
}

void EventHeap::FillFromLast(std::size_t position) {
    const HeapEntry last = entries_.back();
    entries_.pop_back();
    SiftDown(position, last);
}

std::size_t EventHeap::EarliestChild(std::size_t position) const {
    const std::size_t first = FirstChild(position);
    const std::size_t end = std::min(first + kArity, entries_.size());
    std::size_t earliest = first;
    for (std::size_t child = first + 1; child < end; ++child) {
        earliest = entries_[child].RunsBefore(entries_[earliest]) ? child : earliest;
    }
    return earliest;
}

void EventHeap::FillHole() {
    if (hole_at_root_) {
        hole_at_root_ = false;
        FillFromLast(0);
    }
}

// Called with no hole. The root's place stays empty for the next push; elsewhere the last entry
// fills the gap and moves whichever way restores the order.
void EventHeap::RemoveAt(std::size_t position) {
    if (position == entries_.size() - 1) {
        entries_.pop_back();
    } else if (position == 0) {
        hole_at_root_ = true;
    } else if (entries_.back().RunsBefore(entries_[Parent(position)])) {
        const HeapEntry last = entries_.back();
        entries_.pop_back();
        SiftUp(position, last);
    } else {
        FillFromLast(position);
    }
}

}  // namespace hvw::sim
