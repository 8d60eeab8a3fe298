#include "hvxwnds/interrupt.h"

#include "hvxwnds/registers.h"
#include "mac_registers.h"

namespace hvxwnds {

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

// Takes the events off the card; receiving frames, reclaiming transmit buffers and reading
// information frames are the event loop's, which runs here.
void HandleInterrupt(NDIS_MINIPORT_CONTEXT context) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    adapter.link.interrupt_watchdog = 0;
    if (adapter.halting || adapter.station.EnableRadio == 0) {
        WriteRegister(adapter, REG_EV_ACK, EV_ALL);
        return;
    }
    const USHORT events = ReadRegister(adapter, REG_EV_STAT) & adapter.controller.interrupt_mask;
    if (events != 0) {
        WriteRegister(adapter, REG_EV_ACK, events);
    }
}

}  // namespace hvxwnds
