/*
 * Stops, initialises and restarts the card's MAC. RestartMac is the full sequence: it fails queued
 * transmits, silences interrupts and the timer, initialises and configures the card, starts the
 * port, and only then turns interrupts and the timer back on. InitializeCard resets the driver's
 * own state along with the card, so anything set there before a restart is lost.
 */
#include "hvxwnds/restart.h"

#include "busy_wait.h"
#include "hvxwnds/commands.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/registers.h"
#include "hvxwnds/tx_buffers.h"
#include "mac_commands.h"
#include "mac_registers.h"

namespace hvxwnds {
namespace {

constexpr UCHAR kInterruptMask = EV_RX | EV_ALLOC | EV_INFO;
constexpr UINT kTimerPeriodMs = 1000;
constexpr ULONG kFinalBusyPolls = 100000;

// The driver's view of the card as it is right after an initialise.
void ResetCardState(AdapterContext& adapter) {
    adapter.controller.path_busy = 0;
    adapter.halting = 0;
    adapter.card_gone = 0;
    // With the radio on, every network type but 1 starts out as connected; type 1 has to wait for
    // a link.
    adapter.link.media_state = adapter.station.EnableRadio == 0 || adapter.station.NetworkType == 1
                                   ? kMediaDisconnected
                                   : kMediaConnected;
    adapter.link.disconnect_countdown = -1;
    adapter.link.connect_countdown = -1;
    adapter.link.reset_countdown = -1;
    adapter.keys.encryption_seen = 0;
    adapter.link.LinkState = LINK_STATE_NONE;
    adapter.link.interrupt_watchdog = 1;
    adapter.ibss.ibss_beacon_count = 0;
    adapter.ibss.ibss_tick_counter = 0;
    adapter.controller.interrupt_mask = kInterruptMask;
    adapter.transmit.tx_write_counter = 1;
    NdisZeroMemory(adapter.transmit.tx_marker_words, sizeof adapter.transmit.tx_marker_words);
    NdisZeroMemory(adapter.link.tally_sums, sizeof adapter.link.tally_sums);
    EmptyTxBufferLists(adapter);
}

}  // namespace

void StopTimer(AdapterContext& adapter) {
    // The flag makes a repeated call harmless, as only a running timer is cancelled.
    if (adapter.link.timer_running) {
        adapter.link.timer_running = 0;
        BOOLEAN cancelled = FALSE;
        NdisMCancelTimer(&adapter.link.periodic_timer, &cancelled);
    }
}

BOOLEAN DisableMac(AdapterContext& adapter) {
    USHORT status = 0;
    // Interrupts are masked before the command, and events are acknowledged after it, so whatever
    // the command itself raised is cleared as well.
    WriteRegister(adapter, REG_INT_EN, 0);
    const BOOLEAN disabled = IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    WriteRegister(adapter, REG_EV_ACK, EV_ALL);
    return disabled;
}

BOOLEAN InitializeCard(AdapterContext& adapter) {
    // Done before the command, and so it holds even when the initialise fails.
    ResetCardState(adapter);
    if (adapter.card.access_mode == kAccessMemoryMapped) {
        WriteRegister(adapter, REG_26, 0x80);
        WriteRegister(adapter, REG_2E, 0x11);
        WriteRegister(adapter, REG_26, 0);
    }
    USHORT status = 0;
    if (!IssueCommand(adapter, CMD_INITIALIZE, kTimeoutInitialize, &status)) {
        return FALSE;
    }
    WriteRegister(adapter, REG_EV_ACK, EV_ALL);
    return TRUE;
}

BOOLEAN RestartMac(AdapterContext& adapter) {
    FailTransmitQueue(adapter);
    // Tested before InitializeCard, which clears card_gone; later the removal would go unnoticed.
    if (adapter.card_gone) {
        return FALSE;
    }
    WriteRegister(adapter, REG_INT_EN, 0);
    WriteRegister(adapter, REG_EV_ACK, EV_ALL);
    StopTimer(adapter);
    // A failed initialise shows in the configuration's failure words.
    InitializeCard(adapter);
    ConfigureFirmware(adapter);
    // The card is still configured with the radio off, but FALSE is returned. Callers must look at
    // EnableRadio to tell this from a failure.
    if (adapter.station.EnableRadio == 0) {
        DisableMac(adapter);
        return FALSE;
    }
    if (!StartPort(adapter)) {
        return FALSE;
    }
    // A controller still busy after this is not an error.
    PollUntil(kFinalBusyPolls,
              [&] { return (ReadRegister(adapter, REG_COMMAND) & COMMAND_BUSY) == 0; });
    // Interrupts and the timer come last, so neither handler is started on a half-configured card.
    EnableInterrupt(&adapter);
    adapter.link.timer_running = 1;
    NdisMSetPeriodicTimer(&adapter.link.periodic_timer, kTimerPeriodMs);
    return TRUE;
}

}  // namespace hvxwnds
