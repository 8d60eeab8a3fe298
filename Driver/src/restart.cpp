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

void StopTimer(AdapterContext& adapter) {
    if (adapter.timer_running) {
        adapter.timer_running = 0;
        BOOLEAN cancelled = FALSE;
        NdisMCancelTimer(&adapter.periodic_timer, &cancelled);
    }
}

// The driver's view of the card as it is right after an initialise.
void ResetCardState(AdapterContext& adapter) {
    adapter.path_busy = 0;
    adapter.halting = 0;
    adapter.card_gone = 0;
    adapter.media_state =
        adapter.EnableRadio == 0 || adapter.NetworkType == 1 ? kMediaDisconnected : kMediaConnected;
    adapter.disconnect_countdown = -1;
    adapter.connect_countdown = -1;
    adapter.reset_countdown = -1;
    adapter.encryption_seen = 0;
    adapter.LinkState = LINK_STATE_NONE;
    adapter.interrupt_watchdog = 1;
    adapter.ibss_beacon_count = 0;
    adapter.ibss_tick_counter = 0;
    adapter.interrupt_mask = kInterruptMask;
    adapter.tx_write_counter = 1;
    NdisZeroMemory(adapter.tx_marker_words, sizeof adapter.tx_marker_words);
    NdisZeroMemory(adapter.tally_sums, sizeof adapter.tally_sums);
    EmptyTxBufferLists(adapter);
}

}  // namespace

BOOLEAN DisableMac(AdapterContext& adapter) {
    USHORT status = 0;
    WriteRegister(adapter, REG_INT_EN, 0);
    const BOOLEAN disabled = IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    WriteRegister(adapter, REG_EV_ACK, EV_ALL);
    return disabled;
}

BOOLEAN InitializeCard(AdapterContext& adapter) {
    ResetCardState(adapter);
    if (adapter.access_mode == kAccessMemoryMapped) {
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
    if (adapter.card_gone) {
        return FALSE;
    }
    WriteRegister(adapter, REG_INT_EN, 0);
    WriteRegister(adapter, REG_EV_ACK, EV_ALL);
    StopTimer(adapter);
    // A failed initialise shows in the configuration's failure words.
    InitializeCard(adapter);
    ConfigureFirmware(adapter);
    if (adapter.EnableRadio == 0) {
        DisableMac(adapter);
        return FALSE;
    }
    if (!StartPort(adapter)) {
        return FALSE;
    }
    // A controller still busy after this is not an error.
    PollUntil(kFinalBusyPolls,
              [&] { return (ReadRegister(adapter, REG_COMMAND) & COMMAND_BUSY) == 0; });
    EnableInterrupt(&adapter);
    adapter.timer_running = 1;
    NdisMSetPeriodicTimer(&adapter.periodic_timer, kTimerPeriodMs);
    return TRUE;
}

}  // namespace hvxwnds
