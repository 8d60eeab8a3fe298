#include "hvxwnds/miniport.h"
#include "hvxwnds/registers.h"
#include "mac_registers.h"

namespace hvxwnds {

void EnableInterrupt(NDIS_MINIPORT_CONTEXT context) {
    const AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    WriteRegister(adapter, REG_INT_EN, adapter.controller.interrupt_mask);
}

// A card that reads all ones is gone and gets no writes.
void DisableInterrupt(NDIS_MINIPORT_CONTEXT context) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    if ((ReadRegister(adapter, REG_EV_STAT) & ReadRegister(adapter, REG_INT_EN)) == EV_ALL) {
        adapter.card_gone = 1;
        return;
    }
    WriteRegister(adapter, REG_INT_EN, 0);
}

}  // namespace hvxwnds
