#pragma once

// Small station-configuration operations on the controller's records.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

BOOLEAN ReadOwnMacAddress(AdapterContext& adapter, UCHAR* address);
// Writes the address, then cycles the port so that it takes effect.
BOOLEAN WriteOwnMacAddress(AdapterContext& adapter, const UCHAR* address);
bool HasOverrideAddress(const AdapterContext& adapter);
// Power save on for values above 1.
BOOLEAN SetPowerSave(AdapterContext& adapter, ULONG value);

}  // namespace hvxwnds
