/*
 * Drives a started driver through the host's reset, plug and play and shutdown calls and through
 * its interrupt handling, then checks what the host was told and what the simulated card holds.
 * Settings go in before Start and faults after it. Work that the driver defers only happens when a
 * test runs the scheduler. Each test halts its machine at the end, and those that look at
 * Violations do so after the halt, so that faults in teardown count too.
 */
#include <gtest/gtest.h>

#include "hvxwnds/commands.h"
#include "hvxwnds/interrupt.h"
#include "hvxwnds/records.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_ids.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using hvw::ndis::ResetCompletion;
using hvw::ndis::StatusIndication;

constexpr hvw::sim::Microseconds kTick = 1'000'000;

TEST(Reset, PendedByNdisAndCompletedOnceByTheTimer) {
    TestMachine machine;
    machine.SetDword("NetworkType", 3);  // pseudo-IBSS: the media starts connected, no link frame
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    BOOLEAN addressing = FALSE;
    EXPECT_EQ(machine.host.ResetAdapter(machine.adapter, &addressing), NDIS_STATUS_PENDING);
    EXPECT_TRUE(addressing);
    const NDIS_HANDLE h = machine.adapter;
    // The whole list is compared, so the order counts: the disconnect comes first, and no connect
    // may have been indicated before the reset completes.
    EXPECT_EQ(machine.host.Indications(),
              (std::vector<StatusIndication>{{h, NDIS_STATUS_MEDIA_DISCONNECT, false},
                                             {h, NDIS_STATUS_SUCCESS, true}}));
    // Two ticks leave the reset pending and the third completes it, which pins the delay to more
    // than two seconds and at most three.
    machine.scheduler.Advance(2 * kTick);
    EXPECT_TRUE(machine.host.IsResetPending(h));
    machine.scheduler.Advance(kTick);
    EXPECT_FALSE(machine.host.IsResetPending(h));
    EXPECT_EQ(machine.host.ResetCompletions(),
              (std::vector<ResetCompletion>{{h, NDIS_STATUS_SUCCESS, true}}));
    // Index 2 is the first indication after the two checked above, so the link comes back as part
    // of the completed reset.
    EXPECT_EQ(machine.host.Indications().at(2).status, NDIS_STATUS_MEDIA_CONNECT);
    // Five further ticks give a timer that was left running the chance to complete the reset a
    // second time.
    machine.scheduler.Advance(5 * kTick);
    EXPECT_EQ(machine.host.ResetCompletions().size(), 1u);
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

// A null flag pointer makes the reset synchronous: the result is the return value itself, and no
// completion may follow, even after five seconds. The port has to be enabled again by then.
TEST(Reset, WithoutAFlagPointerAnswersAtOnce) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.host.ResetAdapter(machine.adapter, nullptr), NDIS_STATUS_SUCCESS);
    machine.scheduler.Advance(5 * kTick);
    EXPECT_TRUE(machine.host.ResetCompletions().empty());
    EXPECT_TRUE(machine.host.Indications().empty()) << "infrastructure starts disconnected";
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

TEST(Reset, OverrideAddressIsCurrentWhileThePermanentOneStaysTheCards) {
    TestMachine machine;
    machine.SetString("NetworkAddress", "02-00-00-AB-CD-EF");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.host.ResetAdapter(machine.adapter, nullptr), NDIS_STATUS_SUCCESS);
    const AdapterContext& adapter = machine.Adapter();
    const auto own = machine.card.Profile().mac_address;
    const UCHAR wanted[] = {0x02, 0x00, 0x00, 0xAB, 0xCD, 0xEF};
    EXPECT_TRUE(std::equal(own.begin(), own.end(), adapter.card.permanent_mac_address));
    EXPECT_TRUE(std::equal(wanted, wanted + 6, adapter.station.current_mac_address));
    // The card keeps the address as little-endian words, so the byte pairs 02 00, 00 AB and CD EF
    // read back as 0x0002, 0xAB00 and 0xEFCD.
    EXPECT_EQ(machine.card.Inspect().Record(RID_OWN_MAC_ADDRESS),
              (std::vector<std::uint16_t>{0x0002, 0xAB00, 0xEFCD}));
    machine.Halt();
}

TEST(Reset, FailuresAnswerNotReady) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.card.Faults().commands[CMD_ENABLE].result = 1;
    EXPECT_EQ(machine.host.ResetAdapter(machine.adapter, nullptr), NDIS_STATUS_ADAPTER_NOT_READY);
    // Clearing the first fault lets the second reset fail on the record read alone.
    machine.card.Faults() = {};

    machine.card.Faults().commands[CMD_ACCESS_READ].result = 4;
    EXPECT_EQ(machine.host.ResetAdapter(machine.adapter, nullptr), NDIS_STATUS_ADAPTER_NOT_READY);
    // Only the newest logged error is compared, because the log may already hold entries from
    // earlier steps.
    EXPECT_EQ(machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE).back(),
              (std::vector<ULONG>{0, 2}));
    machine.card.Faults() = {};
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

TEST(PnP, SurpriseRemovalMarksTheCardGoneExceptOnPci) {
    for (const auto& profile : {BridgeProfile(), IsaProfile(), PcmciaProfile()}) {
        TestMachine machine(profile);
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
        machine.host.NotifyPnPEvent(machine.adapter, NdisDevicePnPEventSurpriseRemoved, 0);
        const bool pci = profile.bus == hvw::card::CardBus::kPci;
        EXPECT_EQ(machine.Adapter().card_gone, pci ? 0 : 1);
        // The flag alone would not show that it is obeyed, so a record write is tried as well: it
        // must still succeed on PCI and fail where card_gone is set.
        machine.Run([&](AdapterContext& adapter) {
            EXPECT_EQ(WriteWordRecord(adapter, RID_RTS_THRESHOLD, 100), pci ? TRUE : FALSE);
        });
        machine.Halt();
        EXPECT_TRUE(machine.NothingLeaked());
        EXPECT_TRUE(machine.Violations().empty());
    }
}

TEST(PnP, PowerProfileSwitchesPowerSaveWhenAskedForOnBattery) {
    TestMachine machine;
    machine.SetDword("PSMode", 3);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Both directions are checked on one adapter: battery power writes 1 to the record and mains
    // power writes 0 again.
    machine.host.NotifyPnPEvent(machine.adapter, NdisDevicePnPEventPowerProfileChanged,
                                NdisPowerProfileBattery);
    EXPECT_EQ(machine.card.Inspect().Record(RID_POWER_SAVE_ALT), (std::vector<std::uint16_t>{1}));
    machine.host.NotifyPnPEvent(machine.adapter, NdisDevicePnPEventPowerProfileChanged,
                                NdisPowerProfileAcOnLine);
    EXPECT_EQ(machine.card.Inspect().Record(RID_POWER_SAVE_ALT), (std::vector<std::uint16_t>{0}));
    machine.Halt();
}

TEST(Shutdown, StopsTheMacUnlessTheCardIsAlreadyGone) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.host.ShutdownAdapter(machine.adapter);
    EXPECT_FALSE(machine.card.Inspect().PortEnabled());
    EXPECT_TRUE(machine.Adapter().card_gone);
    EXPECT_TRUE(machine.Adapter().halting);
    machine.Halt();

    TestMachine removed;
    ASSERT_EQ(removed.Start(), NDIS_STATUS_SUCCESS);
    removed.card.Faults().card_removed = true;
    // The command count is taken after the card is pulled, so an equal count later proves that
    // shutdown issued nothing to it. Shutdown still has to set card_gone.
    const std::size_t issued = removed.card.Inspect().CommandLog().size();
    removed.host.ShutdownAdapter(removed.adapter);
    EXPECT_EQ(removed.card.Inspect().CommandLog().size(), issued);
    EXPECT_TRUE(removed.Adapter().card_gone);
    removed.Halt();
    EXPECT_TRUE(removed.NothingLeaked());
    EXPECT_TRUE(removed.Violations().empty());
}

// An event raised while a handler runs is served after it, with or without the ISR: the
// events are taken and the mask restored.
TEST(Interrupts, RaisedDuringAHandlerAreServedAfterIt) {
    for (const auto& profile : {BridgeProfile(), IsaProfile()}) {
        TestMachine machine(profile);
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
        machine.Run([&](AdapterContext& adapter) {
            // Serving an event sets this counter to 0, so any nonzero start value shows whether
            // the event was served yet.
            adapter.link.interrupt_watchdog = 5;
            USHORT status = 0;
            ASSERT_TRUE(IssueCommand1(adapter, CMD_ALLOCATE, 1600, kTimeoutBuffer, &status));
            // The stall gives the card time to finish the allocation and raise its event while the
            // handler is still running.
            KeStallExecutionProcessor(100);
            EXPECT_TRUE(machine.card.Inspect().EventStatus() & EV_ALLOC);
            EXPECT_EQ(adapter.link.interrupt_watchdog, 5) << "not while the handler runs";
        });
        // Running up to the present moment executes what is already due without moving the clock
        // on.
        machine.scheduler.RunUntil(machine.scheduler.Now());
        EXPECT_EQ(machine.card.Inspect().EventStatus() & EV_ALLOC, 0);
        EXPECT_EQ(machine.Adapter().link.interrupt_watchdog, 0);
        EXPECT_EQ(machine.card.Inspect().InterruptEnable(), 0x89);
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty());
    }
}

TEST(Interrupts, AllOnesMeansTheCardIsGone) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.card.Faults().card_removed = true;
    machine.Run([&](AdapterContext& adapter) {
        // Both flags start TRUE, so a FALSE afterwards must have been written by the ISR.
        BOOLEAN recognised = TRUE;
        BOOLEAN queue = TRUE;
        MiniportIsr(&recognised, &queue, &adapter);
        EXPECT_FALSE(recognised);
        EXPECT_FALSE(queue);
        EXPECT_TRUE(adapter.card_gone);
        // The flag is cleared by hand so that DisableInterrupt has to find out for itself that the
        // card is gone.
        adapter.card_gone = 0;
        DisableInterrupt(&adapter);
        EXPECT_TRUE(adapter.card_gone);
    });
    machine.card.Faults() = {};
    machine.Run([&](AdapterContext& adapter) {
        BOOLEAN recognised = TRUE;
        BOOLEAN queue = TRUE;
        MiniportIsr(&recognised, &queue, &adapter);
        EXPECT_FALSE(recognised) << "nothing pending";
    });
    machine.Halt();
}

}  // namespace
}  // namespace hvxwnds::testing
