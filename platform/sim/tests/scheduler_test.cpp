/*
 * Each test builds its own Scheduler, schedules actions that write to local variables, runs the
 * queue and compares what was written with the expected order and times. The early tests cover
 * ordering, ids and the clock; later ones cover stalls, nested runs and captures that act as they
 * are destroyed. The last compares a long random schedule with a sorted list.
 */
#include "sim/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace hvw::sim {
namespace {

constexpr EventClass kDevice = EventClass::kDevice;

// Appends `letter` to `order` when it runs.
Scheduler::Action Append(std::string& order, char letter) {
    // The string is held by reference and must outlive the action; the letter is copied.
    return [&order, letter] { order += letter; };
}

TEST(Scheduler, RunsByTimeThenByOrderOfScheduling) {
    Scheduler scheduler;
    std::string order;
    scheduler.At(20, [&] { order += 'c'; });
    scheduler.At(10, [&] { order += 'a'; });
    scheduler.At(10, [&] { order += 'b'; });
    scheduler.At(30, [&] { order += 'd'; });

    // The bound is inclusive, so the event at 20 runs while the one at 30 stays queued.
    scheduler.RunUntil(20);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(scheduler.Now(), 20u);
    EXPECT_EQ(scheduler.NextDue(), 30u);

    // Nothing is due by 25, yet the clock still moves there.
    scheduler.RunUntil(25);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(scheduler.Now(), 25u);
}

TEST(Scheduler, CancelledEventsNeverRun) {
    Scheduler scheduler;
    bool ran = false;
    const EventId id = scheduler.After(5, [&] { ran = true; });
    EXPECT_TRUE(scheduler.IsPending(id));
    EXPECT_TRUE(scheduler.Cancel(id));
    EXPECT_FALSE(scheduler.Cancel(id));
    EXPECT_FALSE(scheduler.IsPending(id));
    EXPECT_EQ(scheduler.RunUntilIdle(), 0u);
    EXPECT_FALSE(ran);
}

// Slots are reused; the ids of events that ran or were cancelled must not reach their successors.
TEST(Scheduler, RefusesStaleIdsOnceTheirSlotServesAnotherEvent) {
    Scheduler scheduler;
    int runs = 0;
    const EventId ran = scheduler.After(1, [&] { ++runs; });
    scheduler.RunUntilIdle();
    const EventId cancelled = scheduler.After(1, [&] { ++runs; });
    // Both events used slot 0, so only the generation tells their ids apart: 1 for the first, 2
    // for the second and 3 for the live one below.
    EXPECT_NE(cancelled, ran);
    EXPECT_TRUE(scheduler.Cancel(cancelled));
    const EventId live = scheduler.After(1, [&] { ++runs; });

    // EventId{} decodes to slot 0 with generation 0, which no slot ever has.
    for (const EventId stale : {ran, cancelled, EventId{}}) {
        EXPECT_FALSE(scheduler.IsPending(stale));
        EXPECT_FALSE(scheduler.Cancel(stale));
    }
    EXPECT_TRUE(scheduler.IsPending(live));
    EXPECT_EQ(scheduler.RunUntilIdle(), 1u);
    // The first and the live event ran; the cancelled one did not.
    EXPECT_EQ(runs, 2);
}

TEST(Scheduler, ARunningEventIsNoLongerPending) {
    Scheduler scheduler;
    // Declared ahead of the action, which reads it by reference once After has stored the id here.
    EventId self;
    bool pending_inside = true;
    bool cancelled_inside = true;
    self = scheduler.After(1, [&] {
        pending_inside = scheduler.IsPending(self);
        cancelled_inside = scheduler.Cancel(self);
    });
    scheduler.RunUntilIdle();
    EXPECT_FALSE(pending_inside);
    EXPECT_FALSE(cancelled_inside);
}

TEST(Scheduler, EventsMayScheduleAndRunTheQueueThemselves) {
    Scheduler scheduler;
    std::vector<Microseconds> seen;
    // A handler that runs the queue while a later event is due, as a test driving the machine
    // from a callback does.
    scheduler.At(10, [&] {
        scheduler.After(3, [&] { seen.push_back(scheduler.Now()); });
        // From 10 this runs to 15. The inner event, due at 13, records its time on the way, and
        // the outer one records 15 afterwards.
        scheduler.Advance(5);
        seen.push_back(scheduler.Now());
    });
    scheduler.RunUntilIdle();
    EXPECT_EQ(seen, (std::vector<Microseconds>{13, 15}));
}

TEST(Scheduler, PastEventsRunNowAndTheClockNeverGoesBack) {
    Scheduler scheduler;
    scheduler.RunUntil(100);
    Microseconds when = 0;
    scheduler.At(40, [&] { when = scheduler.Now(); });
    // The event was moved from 40 to 100, and the bound of 50 is raised to 100 as well, so the
    // event is still due.
    scheduler.RunUntil(50);
    EXPECT_EQ(when, 100u);
    EXPECT_EQ(scheduler.Now(), 100u);
}

TEST(Scheduler, RunUntilIdleStopsAtItsLimitForPeriodicEvents) {
    Scheduler scheduler;
    // The function captures itself by reference, so the variable must outlive the copies of it in
    // the queue.
    std::function<void()> tick = [&] { scheduler.After(1000, tick); };
    scheduler.After(1000, tick);
    EXPECT_EQ(scheduler.RunUntilIdle(50), 50u);
    // Fifty ticks 1000 apart end at 50,000, with the next tick still queued.
    EXPECT_EQ(scheduler.Now(), 50'000u);
}

// A handler polls the card by stalling: the card's completions run inside the stall, the timer
// that falls due meanwhile waits for the top level and then runs in its order.
TEST(Scheduler, AStallRunsDeviceEventsWhileDueTimersWaitForTheTopLevel) {
    Scheduler scheduler;
    std::vector<std::string> log;
    const auto note = [&](const char* what) {
        return [&log, &scheduler, what] {
            log.push_back(what + ("@" + std::to_string(scheduler.Now())));
        };
    };
    scheduler.At(0, [&] {
        scheduler.Stall(10);
        log.push_back("stalled@" + std::to_string(scheduler.Now()));
    });
    scheduler.At(2, note("busy-cleared"), kDevice);
    const EventId first_timer = scheduler.At(4, note("timer"));
    scheduler.At(4, note("second-timer"));
    scheduler.At(6, note("completion"), kDevice);
    scheduler.At(12, note("late-completion"), kDevice);

    // Runs just the handler at 0. Its stall reaches 10 and runs the device events at 2 and 6; the
    // one at 12 lies beyond it.
    scheduler.RunNext();
    EXPECT_EQ(log, (std::vector<std::string>{"busy-cleared@2", "completion@6", "stalled@10"}));
    EXPECT_TRUE(scheduler.IsPending(first_timer));
    // The waiting timers keep their due time of 4 although the clock stands at 10.
    EXPECT_EQ(scheduler.NextDue(), 4u);

    scheduler.RunUntilIdle();
    // Both timers run at 10, in the order they were scheduled, because the clock does not go back
    // to 4.
    EXPECT_EQ(log, (std::vector<std::string>{"busy-cleared@2", "completion@6", "stalled@10",
                                             "timer@10", "second-timer@10", "late-completion@12"}));
}

TEST(Scheduler, EventsRaisedInsideAStallFollowTheirClass) {
    Scheduler scheduler;
    std::string order;
    // A completion raises the card's next step and a deferred handler; a stalling device event
    // nests a stall of its own.
    const auto completion = [&] {
        order += 'c';
        scheduler.After(2, Append(order, 'n'), kDevice);
        // Due at once, but a top-level event, so it waits until the outer stall is over.
        scheduler.After(0, Append(order, 'h'));
    };
    const auto stalling = [&] {
        order += 's';
        scheduler.Stall(1);
    };
    scheduler.At(1, completion, kDevice);
    scheduler.At(5, stalling, kDevice);
    scheduler.At(6, Append(order, 'x'), kDevice);
    scheduler.At(8, Append(order, 'l'), kDevice);

    // The completion at 1 adds 'n' for 3 and 'h' for 1. 'n' runs at 3, then the event at 5 writes
    // 's' and its own stall runs 'x' at 6. 'l' is due at 8, past the end at 7.
    scheduler.Stall(7);
    EXPECT_EQ(order, "cnsx");
    EXPECT_EQ(scheduler.Now(), 7u);
    scheduler.RunUntilIdle();
    // 'h' was due at 1, so it comes before 'l'.
    EXPECT_EQ(order, "cnsxhl");
}

TEST(Scheduler, NestedRunUntilRunsTopLevelEventsToo) {
    Scheduler scheduler;
    std::string order;
    scheduler.At(1, [&] {
        // Unlike a stall, this runs the top-level event at 2 as well as the device event at 3,
        // both before 'o' is written.
        scheduler.RunUntil(5);
        order += 'o';
    });
    scheduler.At(2, Append(order, 't'));
    scheduler.At(3, Append(order, 'd'), kDevice);
    scheduler.At(9, Append(order, 'l'));
    scheduler.RunUntilIdle();
    EXPECT_EQ(order, "tdol");
}

TEST(Scheduler, SameTimeEventsOfBothClassesRunInTheOrderTheyWereScheduled) {
    Scheduler scheduler;
    std::string order;
    scheduler.At(5, Append(order, 'a'));
    scheduler.At(5, Append(order, 'b'), kDevice);
    scheduler.At(5, Append(order, 'c'));
    scheduler.At(5, Append(order, 'd'), kDevice);
    scheduler.At(4, Append(order, 'e'));
    scheduler.RunUntil(5);
    // 'e' was scheduled last but is due first; the four events at 5 then alternate between the
    // heaps by sequence number.
    EXPECT_EQ(order, "eabcd");
}

// A cancelled action's captures may schedule as they die; the slab may grow under them.
TEST(Scheduler, CancelSurvivesCapturesThatScheduleAsTheyDie) {
    Scheduler scheduler;
    struct ScheduleOnDestruction {
        Scheduler* scheduler;
        ~ScheduleOnDestruction() {
            if (scheduler != nullptr) {
                for (int k = 0; k < 100; ++k) {
                    scheduler->After(1, [] {});
                }
            }
        }
        ScheduleOnDestruction(Scheduler* owner) : scheduler(owner) {}
        ScheduleOnDestruction(ScheduleOnDestruction&& other) noexcept
            : scheduler(std::exchange(other.scheduler, nullptr)) {}
    };
    const EventId id = scheduler.After(5, [guard = ScheduleOnDestruction(&scheduler)] {});
    // The captures die as Cancel returns, when the slot is already free: the first new event takes
    // that slot and the other 99 make the slab grow.
    EXPECT_TRUE(scheduler.Cancel(id));
    EXPECT_EQ(scheduler.RunUntilIdle(), 100u);
}

// Random times, classes and cancellations: the top level runs what is left by due time, then by
// order of scheduling, each at its time.
TEST(Scheduler, TheTopLevelRunsEveryClassInOneOrder) {
    std::mt19937 random(802);
    Scheduler scheduler;
    using Run = std::tuple<Microseconds, int>;  // (time, order of scheduling)
    std::vector<Run> expected;
    std::vector<Run> ran;
    for (int n = 0; n < 3000; ++n) {
        // With 3000 events over 500 times, many share a due time and put the order of scheduling
        // to the test.
        const Microseconds due = random() % 500;
        const EventClass event_class = random() % 2 == 0 ? kDevice : EventClass::kTopLevel;
        const EventId id = scheduler.At(
            due, [&, n] { ran.emplace_back(scheduler.Now(), n); }, event_class);
        // Cancelling about a third at once also hands their slots to the events scheduled next.
        if (random() % 3 == 0) {
            EXPECT_TRUE(scheduler.Cancel(id));
        } else {
            expected.emplace_back(due, n);
        }
    }
    // Each pass schedules one event, so n rises with the sequence number and sorting by (due, n)
    // gives the order the scheduler must follow.
    std::sort(expected.begin(), expected.end());
    scheduler.RunUntilIdle();
    EXPECT_EQ(ran, expected);
}

}  // namespace
}  // namespace hvw::sim
