/*
 * Drives the deferred interrupt handler against a simulated card and checks which events it takes,
 * in what order, and when it stops. The tests raise frames or allocations through the card's
 * firmware side, then either let the clock settle so the interrupt is served, or call
 * HandleInterrupt directly inside machine.Run with a fault switched on. Results are read from the
 * card's event status, the media indications and the error log. The last tests work on the
 * transmit buffer lists, which must keep their used list, free list and free count in step.
 */
#include <gtest/gtest.h>

#include "events_fixture.h"
#include "hvxwnds/commands.h"
#include "hvxwnds/interrupt.h"
#include "hvxwnds/tx_buffers.h"
#include "mac_commands.h"
#include "mac_registers.h"

namespace hvxwnds::testing {
namespace {

// Frames with this code should leave no media indication, so they serve as plain load for the
// event loop.
constexpr std::uint16_t kUnknownInfo = 0xF1F1;

// The values of one error log entry. The second tells the cases apart: 1 for an information frame
// that could not be read, 7 for an event loop that ran out of passes.
std::vector<ULONG> EventLog(ULONG value) {
    return {5, value};
}

TEST_F(EventsTest, OneDeferredRunTakesEveryEventAndFreesEachId) {
    Start();
    for (int i = 0; i < 3; ++i) {
        machine.card.Firmware().ReceiveFrame(std::vector<std::uint8_t>(64, 0));
        machine.card.Firmware().RaiseInfoFrame(kUnknownInfo, {});
    }
    // The link status is raised behind three unknown frames, so the connect is heard only if those
    // were read and passed over.
    Link(LINK_CODE_CONNECTED);
    EXPECT_EQ(machine.card.Inspect().EventStatus() & (EV_RX | EV_INFO), 0);
    EXPECT_EQ(Media(), (std::vector<NDIS_STATUS>{NDIS_STATUS_MEDIA_CONNECT}));
    // The handler must leave the card's interrupts enabled again, or later events would go
    // unserved.
    EXPECT_EQ(machine.card.Inspect().InterruptEnable(), EV_RX | EV_ALLOC | EV_INFO);
}

// Receives come first, then buffer returns, then information frames: with events that never
// clear, the one of higher rank takes every pass and the link-status frame is never read.
TEST_F(EventsTest, TheEventLoopServesReceivesAndBufferReturnsFirst) {
    Start();
    for (const bool receive : {true, false}) {
        // Counted anew in each round, because the indications of the first round stay on the list.
        const std::size_t before = Media().size();
        machine.card.Firmware().RaiseLinkStatus(LINK_CODE_CONNECTED, kNetwork);
        machine.Run([&](AdapterContext& adapter) {
            if (receive) {
                machine.card.Firmware().ReceiveFrame(std::vector<std::uint8_t>(64, 0));
            } else {
                USHORT status = 0;
                // The test issues the allocation itself to make the card raise EV_ALLOC. The 100
                // microsecond stall gives the card time to finish, and the check after it makes
                // sure the event is up before the handler runs.
                ASSERT_TRUE(IssueCommand1(adapter, CMD_ALLOCATE, 1600, kTimeoutBuffer, &status));
                KeStallExecutionProcessor(100);
                ASSERT_TRUE(machine.card.Inspect().EventStatus() & EV_ALLOC);
            }
            // With acknowledgements ignored, the receive or allocation event stays set and is
            // found again on every pass, while the link-status frame waits behind it.
            machine.card.Faults().acknowledge_ignored = true;
            HandleInterrupt(&adapter);
            machine.card.Faults().acknowledge_ignored = false;
        });
        EXPECT_EQ(Media().size(), before) << (receive ? "receive" : "allocation");
        Settle();
        EXPECT_EQ(Media().size(), before + 1) << "served once the other events clear";
        Link(LINK_CODE_JOIN_FAILED);  // disconnected again
    }
}

TEST_F(EventsTest, WithTheRadioOffOrHaltingEventsAreOnlyAcknowledged) {
    Start();
    for (const bool halting : {false, true}) {
        machine.card.Firmware().RaiseLinkStatus(LINK_CODE_CONNECTED, kNetwork);
        machine.Run([&](AdapterContext& adapter) {
            // The first round turns the radio off with halting clear; the second leaves the radio
            // on and sets halting. Each condition is thus tested alone.
            adapter.station.EnableRadio = halting ? 1 : 0;
            adapter.halting = halting ? 1 : 0;
            adapter.link.interrupt_watchdog = 3;
            HandleInterrupt(&adapter);
            // The watchdog count goes from 3 to 0 even though no event is served: the interrupt
            // itself shows that the card is alive.
            EXPECT_EQ(adapter.link.interrupt_watchdog, 0);
            // Both settings go back before the clock moves again and before the teardown halts the
            // adapter.
            adapter.station.EnableRadio = 1;
            adapter.halting = 0;
        });
        EXPECT_EQ(machine.card.Inspect().EventStatus(), 0);
        EXPECT_TRUE(Media().empty());
    }
}

TEST_F(EventsTest, AnUnreadableInformationFrameIsLoggedAndAcknowledged) {
    Start();
    // The fault must be on while Link settles, since that is when the handler tries to read the
    // frame.
    machine.card.Faults().offset_busy_stuck = true;
    Link(LINK_CODE_CONNECTED);
    machine.card.Faults().offset_busy_stuck = false;
    EXPECT_EQ(machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE).back(), EventLog(1));
    // The event is acknowledged although its frame was not read; left set, it would be found again
    // on the next pass.
    EXPECT_EQ(machine.card.Inspect().EventStatus() & EV_INFO, 0);
    EXPECT_TRUE(Media().empty());
}

// A controller that never clears its events is left after a bounded number of passes, and the
// error log hears of it once.
TEST_F(EventsTest, TheEventLoopEndsWhenTheControllerNeverClearsItsEvents) {
    Start();
    machine.card.Firmware().RaiseInfoFrame(kUnknownInfo, {});
    machine.card.Faults().acknowledge_ignored = true;
    for (int run = 0; run < 2; ++run) {
        const hvw::sim::Microseconds start = machine.scheduler.Now();
        machine.Run([](AdapterContext& adapter) { HandleInterrupt(&adapter); });
        // At least ten simulated microseconds go by for each allowed pass, so the loop used up its
        // passes and did not give up at the first.
        EXPECT_GE(machine.scheduler.Now() - start, 10 * kEventLoopPassLimit);
    }
    machine.card.Faults().acknowledge_ignored = false;
    const auto logs = machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE);
    // Two runs hit the limit but only one entry is logged, so the handler remembers across runs
    // that it has reported this.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), EventLog(7)), 1);
}

TEST_F(EventsTest, TheDeferredHandlerSurvivesTheCardGoingMidLoop) {
    Start();
    for (int i = 0; i < 20; ++i) {
        machine.card.Firmware().RaiseInfoFrame(kUnknownInfo, {});
    }
    hvw::card::FaultKnobs& faults = machine.card.Faults();
    // The removal is an event on the simulated clock, due in 30 microseconds, so it falls while
    // the handler is still working through the twenty frames.
    machine.scheduler.After(
        30, [&] { faults.card_removed = true; }, hvw::sim::EventClass::kDevice);
    machine.Run([](AdapterContext& adapter) {
        HandleInterrupt(&adapter);
        EXPECT_TRUE(adapter.card_gone);
    });
    // The card is put back so that its event status can be read. EV_INFO still being set shows
    // that the loop stopped with frames waiting.
    faults.card_removed = false;
    EXPECT_TRUE(machine.card.Inspect().EventStatus() & EV_INFO) << "frames were left";
}

// The used list up to the returned id goes back to the free list; an unknown id moves nothing.
TEST_F(EventsTest, ReturnedTransmitBuffersMoveUpToTheirId) {
    Start();
    struct Case {
        USHORT returned;
        std::vector<USHORT> used_after;
        std::vector<USHORT> free_after;
    };
    // The used list starts as 0x10, 0x20, 0x30. Returning 0x20 frees 0x10 as well, because it
    // stands earlier in the list, and leaves 0x30 used. The id 0x40 is not in the list, so the
    // free list stays empty.
    const Case cases[] = {
        {0x10, {0x20, 0x30}, {0x10}},
        {0x20, {0x30}, {0x10, 0x20}},
        {0x30, {}, {0x10, 0x20, 0x30}},
        {0x40, {0x10, 0x20, 0x30}, {}},
    };
    auto fids = [](const TxBufferList& list) {
        std::vector<USHORT> ids;
        for (const TxBuffer* buffer = list.head; buffer; buffer = buffer->next) {
            ids.push_back(buffer->fid);
        }
        return ids;
    };
    for (const Case& c : cases) {
        machine.Run([&](AdapterContext& adapter) {
            EmptyTxBufferLists(adapter);
            for (UINT i = 0; i < kTxBufferCount; ++i) {
                AppendFreeTxBuffer(adapter, i, static_cast<USHORT>(0x10 * (i + 1)));
            }
            // Copying the list and clearing the source hands over the whole chain. The free count
            // is held apart from the list and must be zeroed by hand.
            adapter.transmit.tx_used = adapter.transmit.tx_free;  // all three handed out
            adapter.transmit.tx_free = {};
            adapter.transmit.tx_free_count = 0;
            ReclaimTxBuffers(adapter, c.returned);
            EXPECT_EQ(fids(adapter.transmit.tx_used), c.used_after) << c.returned;
            EXPECT_EQ(fids(adapter.transmit.tx_free), c.free_after) << c.returned;
            EXPECT_EQ(adapter.transmit.tx_free_count, c.free_after.size());
            // The made-up ids must not stay in the adapter beyond the case.
            EmptyTxBufferLists(adapter);
        });
    }
}

// The card announces a buffer the driver never handed out: the buffers it holds stay used.
TEST_F(EventsTest, AnAllocationOfAnotherIdLeavesTheUsedBuffers) {
    Start();
    machine.Run([](AdapterContext& adapter) {
        ASSERT_EQ(adapter.transmit.tx_free_count, kTxBufferCount);
        adapter.transmit.tx_used = adapter.transmit.tx_free;
        adapter.transmit.tx_free = {};
        adapter.transmit.tx_free_count = 0;
        USHORT status = 0;
        // The driver's lists know nothing of the buffer this command allocates, so the id the card
        // announces matches no used entry.
        ASSERT_TRUE(IssueCommand1(adapter, CMD_ALLOCATE, 1600, kTimeoutBuffer, &status));
    });
    Settle();
    const AdapterContext& adapter = machine.Adapter();
    // The event must still be acknowledged, with the free count at zero and the used list in
    // place.
    EXPECT_EQ(machine.card.Inspect().EventStatus() & EV_ALLOC, 0);
    EXPECT_EQ(adapter.transmit.tx_free_count, 0);
    EXPECT_NE(adapter.transmit.tx_used.head, nullptr);
}

}  // namespace
}  // namespace hvxwnds::testing
