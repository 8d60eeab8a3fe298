#include "sim/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvw::sim {
namespace {

TEST(Scheduler, RunsByTimeThenByOrderOfScheduling) {
    Scheduler scheduler;
    std::string order;
    scheduler.At(20, [&] { order += 'c'; });
    scheduler.At(10, [&] { order += 'a'; });
    scheduler.At(10, [&] { order += 'b'; });
    scheduler.At(30, [&] { order += 'd'; });

    scheduler.RunUntil(20);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(scheduler.Now(), 20u);
    EXPECT_EQ(scheduler.NextDue(), 30u);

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

TEST(Scheduler, EventsMayScheduleAndRunTheQueueThemselves) {
    Scheduler scheduler;
    std::vector<Microseconds> seen;
    // A handler that stalls (runs the queue) while a later event is due, as a driver polling the
    // card does.
    scheduler.At(10, [&] {
        scheduler.After(3, [&] { seen.push_back(scheduler.Now()); });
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
    scheduler.RunUntil(50);
    EXPECT_EQ(when, 100u);
    EXPECT_EQ(scheduler.Now(), 100u);
}

TEST(Scheduler, RunUntilIdleStopsAtItsLimitForPeriodicEvents) {
    Scheduler scheduler;
    std::function<void()> tick = [&] { scheduler.After(1000, tick); };
    scheduler.After(1000, tick);
    EXPECT_EQ(scheduler.RunUntilIdle(50), 50u);
    EXPECT_EQ(scheduler.Now(), 50'000u);
}

}  // namespace
}  // namespace hvw::sim
