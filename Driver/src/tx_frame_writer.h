#pragma once

// Turns an 802.3 packet into an 802.11 data frame in a controller transmit buffer, plain or
// encrypted with WEP in the driver.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// False when nothing usable landed in the buffer: the packet is not to be sent.
bool WriteFrame(AdapterContext& adapter, USHORT buffer_id, PNDIS_PACKET packet, ULONG& written);

}  // namespace hvxwnds
