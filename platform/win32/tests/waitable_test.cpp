// The blocking primitive as a later layer uses it: a waitable of its own beside a kernel object,
// woken by the layer, ending the wait with the index of what ended it.

#include "win32/waitable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "user_side_fixture.h"
#include "win32/calling_thread.h"
#include "win32/event_object.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

// A queue of posted input, as a message queue will be: signalled while it holds something.
class InputQueue final : public Waitable {
  public:
    void Post(int input) {
        inputs_.push_back(input);
        WakeWaiters();
    }
    int Take() {
        const int input = inputs_.front();
        inputs_.pop_front();
        return input;
    }
    bool IsSignalledFor(const Thread&) const override { return !inputs_.empty(); }

  private:
    std::deque<int> inputs_;
};

using WaitableTest = UserSideTest;

TEST_F(WaitableTest, ALayersOwnWaitableEndsAWaitBesideAKernelObject) {
    InputQueue queue;
    EventObject quit(true, false);
    AddProgram("LOOP.EXE", [&](Process&) {
        Waitable* const objects[] = {&quit, &queue};
        for (;;) {
            const WaitOutcome outcome = BlockUntil(objects, clock.Now() + 500'000);
            if (outcome.end == WaitEnd::kTimedOut) {
                Note("idle");
            } else if (outcome.index == 1) {
                Note("input " + std::to_string(queue.Take()));
            } else {
                Note("quit");
                return 0;
            }
        }
    });
    Start("LOOP.EXE");
    clock.At(200'000, [&] { queue.Post(1); });
    clock.At(200'000, [&] { queue.Post(2); });
    clock.At(1'000'000, [&] {
        quit.Set();
        queue.Post(3);  // the quit event comes first in the wait's list
    });
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("200 input 1", "200 input 2", "700 idle", "1000 quit"));
}

// The owner waits on nothing left to run: a wait that ends by its deadline still runs the
// events due before it, in order.
TEST_F(WaitableTest, TheOwnersWaitRunsWhatIsDueBeforeItsDeadline) {
    InputQueue queue;
    clock.At(100'000, [&] { queue.Post(9); });
    const OwnerScope scope(*user);
    Waitable* const objects[] = {&queue};
    EXPECT_EQ(BlockUntil(objects, 300'000), (WaitOutcome{WaitEnd::kSignalled, 0}));
    EXPECT_EQ(clock.Now(), 100'000u);
    EXPECT_EQ(BlockUntil(objects, 300'000), (WaitOutcome{WaitEnd::kSignalled, 0}));
    queue.Take();
    EXPECT_EQ(BlockUntil(objects, 300'000), (WaitOutcome{WaitEnd::kTimedOut, 0}));
    EXPECT_EQ(clock.Now(), 300'000u);
}

// With nothing scheduled the owner would wait for ever: the run stops and says so.
TEST_F(WaitableTest, AnOwnersWaitThatNothingCanEndStopsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InputQueue queue;
    Waitable* const objects[] = {&queue};
    EXPECT_DEATH(
        {
            const OwnerScope scope(*user);
            BlockUntil(objects, std::nullopt);
        },
        "nothing left to run");
}

}  // namespace
}  // namespace hvw::win32
