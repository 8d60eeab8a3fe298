#pragma once

// The MAC restart sequence: stop, initialise the card, download the configuration, start the
// port.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// FALSE when the card is gone, the radio is off (the MAC then stays disabled) or the port did
// not start.
BOOLEAN RestartMac(AdapterContext& adapter);
BOOLEAN InitializeCard(AdapterContext& adapter);
BOOLEAN DisableMac(AdapterContext& adapter);
// Cancels the periodic timer when it runs and marks it stopped.
void StopTimer(AdapterContext& adapter);
BOOLEAN ConfigureFirmware(AdapterContext& adapter);
BOOLEAN StartPort(AdapterContext& adapter);

}  // namespace hvxwnds
