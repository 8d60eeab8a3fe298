#include "hvxwnds/interrupt.h"

#include "hvxwnds/buffer_access.h"
#include "hvxwnds/error_log.h"
#include "hvxwnds/info_frame_handler.h"
#include "hvxwnds/receive.h"
#include "hvxwnds/registers.h"
#include "hvxwnds/transmit.h"
#include "hvxwnds/tx_buffers.h"
#include "info_frames.h"
#include "mac_registers.h"

namespace hvxwnds {
namespace {

constexpr ULONG kEventPassStallMicros = 10;
constexpr ULONG kLogEvents = 5;
constexpr ULONG kLogInfoUnreadable = 1;
constexpr ULONG kLogEventLoopCapped = 7;

void TakeReceive(AdapterContext& adapter) {
    ReceiveFrame(adapter);
    WriteRegister(adapter, REG_EV_ACK, EV_RX);
}

void TakeAllocation(AdapterContext& adapter) {
    ReclaimTxBuffers(adapter, ReadRegister(adapter, REG_ALLOC_FID));
    WriteRegister(adapter, REG_EV_ACK, EV_ALLOC);
}

void TakeInformation(AdapterContext& adapter) {
    UCHAR frame[INFO_FRAME_BYTES];
    const USHORT fid = ReadRegister(adapter, REG_INFO_FID);
    const BOOLEAN read = ReadBap(adapter, fid, 0, frame, sizeof frame);
    WriteRegister(adapter, REG_EV_ACK, EV_INFO);
    if (!read) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE, kLogEvents,
                 kLogInfoUnreadable);
        return;
    }
    HandleInfoFrame(adapter, frame, sizeof frame);
}

// One event, the most urgent first; false when the loop is to end.
bool TakeOneEvent(AdapterContext& adapter) {
    const USHORT events = ReadRegister(adapter, REG_EV_STAT);
    if ((events & EV_CARD_GONE_MASK) != 0) {
        adapter.card_gone = 1;
        return false;
    }
    if ((events & EV_RX) != 0) {
        TakeReceive(adapter);
    } else if ((events & EV_ALLOC) != 0) {
        TakeAllocation(adapter);
    } else if ((events & EV_INFO) != 0) {
        TakeInformation(adapter);
    } else {
        return false;
    }
    return true;
}

void RunEventLoop(AdapterContext& adapter) {
    for (UINT pass = 0;; ++pass) {
        if (pass == kEventLoopPassLimit) {
            if (!adapter.link.event_loop_cap_logged) {
                adapter.link.event_loop_cap_logged = 1;
                LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE, kLogEvents,
                         kLogEventLoopCapped);
            }
            return;
        }
        const bool more = TakeOneEvent(adapter);
        KeStallExecutionProcessor(kEventPassStallMicros);
        if (!more) {
            return;
        }
    }
}

}  // namespace

void MiniportIsr(PBOOLEAN recognized, PBOOLEAN queue_handle_interrupt,
                 NDIS_MINIPORT_CONTEXT context) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    *recognized = FALSE;
    *queue_handle_interrupt = FALSE;
    const USHORT events = ReadRegister(adapter, REG_EV_STAT) & ReadRegister(adapter, REG_INT_EN);
    if (events == EV_ALL) {
        adapter.card_gone = 1;
        return;
    }
    if (events == 0) {
        return;
    }
    WriteRegister(adapter, REG_INT_EN, 0);
    *recognized = TRUE;
    *queue_handle_interrupt = TRUE;
}

void HandleInterrupt(NDIS_MINIPORT_CONTEXT context) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    adapter.link.interrupt_watchdog = 0;
    if (adapter.halting || adapter.station.EnableRadio == 0) {
        WriteRegister(adapter, REG_EV_ACK, EV_ALL);
        return;
    }
    RunEventLoop(adapter);
    if (adapter.receive.indicated) {
        adapter.receive.indicated = 0;
        NdisMEthIndicateReceiveComplete(adapter.adapter_handle);
    }
    RunTransmitLoop(adapter);
}

}  // namespace hvxwnds
