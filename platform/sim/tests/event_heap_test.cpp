/*
 * Drives an EventHeap and a std::set through the same random steps and compares their earliest
 * entries after each one, then drains both to check the remaining order.
 */
#include "sim/event_heap.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace hvw::sim {
namespace {

using Key = std::tuple<Microseconds, std::uint64_t, std::uint32_t>;

// Random pushes, removals from anywhere and pops against std::set, which orders the same keys;
// pops leave the root empty, so every operation also meets that state.
TEST(EventHeap, PopsInTheOrderOfAnOrderedSetWhateverIsRemoved) {
    // The fixed seed makes a failure repeat with the same steps.
    std::mt19937 random(2410);
    EventHeap heap;
    std::set<Key> expected;
    std::vector<std::uint32_t> free_slots;
    std::uint32_t next_slot = 0;
    std::uint64_t sequence = 0;
    for (int step = 0; step < 20'000; ++step) {
        // Values 0 to 3 push, 4 and 5 remove, 6 and 7 pop, so the heap shrinks about as often as
        // it grows and keeps returning to small sizes.
        const unsigned choice = random() % 8;
        if (choice < 4 || expected.empty()) {
            std::uint32_t slot = next_slot;
            if (free_slots.empty()) {
                ++next_slot;
            } else {
                // A slot is reused only after its entry has left, because the heap finds entries
                // by slot and two live ones must not share it.
                slot = free_slots.back();
                free_slots.pop_back();
            }
            const Microseconds due = random() % 64;  // few times, so ties are common
            heap.Push(HeapEntry{due, sequence, slot});
            // The sequence number rises with each push, so keys are unique and ties in due time
            // have one right order.
            expected.emplace(due, sequence++, slot);
        } else if (choice < 6) {
            auto victim = expected.begin();
            std::advance(victim, random() % expected.size());
            heap.Remove(std::get<2>(*victim));
            // The slot is read before the erase, which ends the victim's life.
            free_slots.push_back(std::get<2>(*victim));
            expected.erase(victim);
        } else {
            const HeapEntry top = heap.PopTop();
            ASSERT_EQ(Key(top.due, top.sequence, top.slot), *expected.begin());
            free_slots.push_back(top.slot);
            expected.erase(expected.begin());
        }
        ASSERT_EQ(heap.Empty(), expected.empty());
        if (!expected.empty()) {
            // Right after a pop this reads the earliest child of the empty root rather than the
            // root itself.
            const HeapEntry& top = heap.Top();
            ASSERT_EQ(Key(top.due, top.sequence, top.slot), *expected.begin());
        }
    }
    while (!expected.empty()) {
        const HeapEntry top = heap.PopTop();
        ASSERT_EQ(Key(top.due, top.sequence, top.slot), *expected.begin());
        expected.erase(expected.begin());
    }
    EXPECT_TRUE(heap.Empty());
}

}  // namespace
}  // namespace hvw::sim
