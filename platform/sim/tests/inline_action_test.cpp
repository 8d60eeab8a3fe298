#include "sim/inline_action.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace hvw::sim {
namespace {

// Counts how many of its copies are alive, so a leak or a double destruction shows.
struct Tracked {
    explicit Tracked(int& alive) : alive(&alive) { ++alive; }
    Tracked(const Tracked& other) : alive(other.alive) { ++*alive; }
    Tracked(Tracked&& other) noexcept : alive(other.alive) { ++*alive; }
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { --*alive; }
    int* alive;
};

template <std::size_t kPadding>
InlineAction CountingAction(int& alive, int& calls) {
    return [tracked = Tracked(alive), &calls, padding = std::array<char, kPadding>{}] {
        ++calls;
        static_cast<void>(padding);
    };
}

// Small captures stay in place, larger ones go to the heap; either way moves keep the one
// callable alive and it dies exactly once.
template <std::size_t kPadding>
void CheckLifecycle(bool stored_inline) {
    int alive = 0;
    int calls = 0;
    {
        InlineAction action = CountingAction<kPadding>(alive, calls);
        EXPECT_EQ(action.IsStoredInline(), stored_inline);
        EXPECT_EQ(alive, 1);
        action();

        InlineAction moved = std::move(action);
        EXPECT_FALSE(action);
        EXPECT_EQ(alive, 1);
        moved();

        InlineAction assigned = CountingAction<kPadding>(alive, calls);
        EXPECT_EQ(alive, 2);
        assigned = std::move(moved);
        EXPECT_EQ(alive, 1);
        assigned();
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(calls, 3);
}

TEST(InlineAction, KeepsSmallCapturesInPlaceAndLargeOnesOnTheHeap) {
    CheckLifecycle<8>(true);
    CheckLifecycle<InlineAction::kCapacity>(false);
}

TEST(InlineAction, HoldsTheCapturesTheTreeUses) {
    // A card completion: the card, a shared owner and the work to do.
    struct Card {};
    Card card;
    auto owner = std::make_shared<int>(0);
    std::function<void()> work = [] {};
    auto completion = [&card, owner, work] {
        static_cast<void>(card);
        static_cast<void>(owner);
        work();
    };
    EXPECT_TRUE(InlineAction::kStoredInline<decltype(completion)>);
}

TEST(InlineAction, TakesMoveOnlyCaptures) {
    auto value = std::make_unique<int>(7);
    int seen = 0;
    InlineAction action = [value = std::move(value), &seen] { seen = *value; };
    InlineAction moved = std::move(action);
    moved();
    EXPECT_EQ(seen, 7);
}

}  // namespace
}  // namespace hvw::sim
