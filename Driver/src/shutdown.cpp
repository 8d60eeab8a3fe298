#include "hvxwnds/miniport.h"
#include "hvxwnds/registers.h"
#include "hvxwnds/restart.h"
#include "mac_registers.h"

namespace hvxwnds {

// Stops the MAC and marks the card gone; frees nothing.
void AdapterShutdown(void* context) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    adapter.halting = 1;
    if ((ReadRegister(adapter, REG_EV_STAT) & ReadRegister(adapter, REG_INT_EN)) != EV_ALL) {
        DisableMac(adapter);
    }
    adapter.card_gone = 1;
}

}  // namespace hvxwnds
