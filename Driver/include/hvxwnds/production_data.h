#pragma once

// The card's production data area: read through the auxiliary port, and programmed into its
// non-volatile memory, at the place the controller generation gives.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

inline constexpr ULONG kProductionDataMaxBytes = 1024;

// At most kProductionDataMaxBytes; an odd last byte stays where it is.
BOOLEAN ReadProductionData(AdapterContext& adapter, UCHAR* destination, ULONG bytes);
// Initialises the card before and after, so it runs unconfigured until the next restart.
BOOLEAN WriteProductionData(AdapterContext& adapter, const UCHAR* source, ULONG bytes);

}  // namespace hvxwnds
