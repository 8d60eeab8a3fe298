/*
 * Drives the periodic timer tick by tick and checks what it does to the link state. The first test
 * calls PeriodicTimer directly on a started adapter and counts the media indications around each
 * call. The others advance the fixture's ticks and follow the interrupt watchdog and the scan
 * request counter to the tick where they give up.
 */
#include <gtest/gtest.h>

#include "events_fixture.h"
#include "hvxwnds/interrupt.h"

namespace hvxwnds::testing {
namespace {

// Every countdown reads the same way: a count of n fires at the n-th tick, 0 at the next one.
TEST_F(EventsTest, CountdownsFireAtTheTickTheirCountNames) {
    Start();
    struct Case {
        // A pointer to member, so one loop can run both the connect and the disconnect countdown.
        LONG LinkAndScan::*countdown;
        LONG count;
        ULONG media_state;
        int fires_at;        // 0: never within eight ticks
        NDIS_STATUS status;  // what it indicates then
    };
    // Rows whose media state already is the one the countdown would announce must stay silent, as
    // must a countdown of -1.
    const Case cases[] = {
        {&LinkAndScan::disconnect_countdown, 5, kMediaConnected, 5, NDIS_STATUS_MEDIA_DISCONNECT},
        {&LinkAndScan::disconnect_countdown, 1, kMediaConnected, 1, NDIS_STATUS_MEDIA_DISCONNECT},
        {&LinkAndScan::disconnect_countdown, 0, kMediaConnected, 1, NDIS_STATUS_MEDIA_DISCONNECT},
        {&LinkAndScan::disconnect_countdown, 3, kMediaDisconnected, 0, 0},
        {&LinkAndScan::disconnect_countdown, -1, kMediaConnected, 0, 0},
        {&LinkAndScan::connect_countdown, 1, kMediaDisconnected, 1, NDIS_STATUS_MEDIA_CONNECT},
        {&LinkAndScan::connect_countdown, 4, kMediaDisconnected, 4, NDIS_STATUS_MEDIA_CONNECT},
        {&LinkAndScan::connect_countdown, 2, kMediaConnected, 0, 0},
    };
    for (const Case& c : cases) {
        machine.Run([&](AdapterContext& adapter) {
            // The cases share one adapter, so each sets the media state afresh; an earlier case
            // may have changed it.
            adapter.link.media_state = c.media_state;
            adapter.link.*c.countdown = c.count;
            for (int tick = 1; tick <= 8; ++tick) {
                // Comparing the number of indications before and after a tick shows both a missing
                // and a repeated one: with count 5, ticks 1 to 4 and 6 to 8 must add nothing.
                const std::size_t before = Media().size();
                PeriodicTimer(nullptr, &adapter, nullptr, nullptr);
                const std::vector<NDIS_STATUS> media = Media();
                if (tick == c.fires_at) {
                    ASSERT_EQ(media.size(), before + 1) << c.count << " at tick " << tick;
                    EXPECT_EQ(media.back(), c.status);
                } else {
                    EXPECT_EQ(media.size(), before) << c.count << " at tick " << tick;
                }
            }
            // -1 is the idle value. A countdown that ran out without an indication ends there too,
            // so it cannot fire later.
            EXPECT_EQ(adapter.link.*c.countdown, -1);
        });
    }
}

TEST_F(EventsTest, WithoutInterruptsTheLinkShowsNoInterruptsAtTheTwentyFirstTick) {
    Start();
    Tick(20);
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_SEARCHING);
    // The watchdog is one ahead of the ticks, 21 after twenty, and the next tick reports the
    // missing interrupts.
    EXPECT_EQ(machine.Adapter().link.interrupt_watchdog, 21);
    Tick();
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_NO_INTERRUPTS);
    Tick(3);
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_NO_INTERRUPTS);
}

TEST_F(EventsTest, AnyInterruptStopsTheWatchdog) {
    Start();
    Tick(5);
    // Sent after five ticks, while the watchdog is still counting; the interrupt it causes must
    // set the counter to 0.
    machine.card.Firmware().RaiseInfoFrame(0xF1F1, {});
    Settle();
    // More ticks than the 21 that would raise the alarm, so a counter that had merely started over
    // would show.
    Tick(30);
    EXPECT_EQ(machine.Adapter().link.interrupt_watchdog, 0);
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_SEARCHING);
}

TEST_F(EventsTest, AScanRequestIsGivenUpAtTheFourthTick) {
    Start();
    machine.Run([](AdapterContext& adapter) { adapter.link.scan_pending = 1; });
    Tick(3);
    // The value goes from 1 to 4 in three ticks; the fourth clears it to 0 instead of moving to 5,
    // and 0 does not count up again.
    EXPECT_EQ(machine.Adapter().link.scan_pending, 4);
    Tick();
    EXPECT_EQ(machine.Adapter().link.scan_pending, 0);
    Tick(2);
    EXPECT_EQ(machine.Adapter().link.scan_pending, 0);
}

}  // namespace
}  // namespace hvxwnds::testing
