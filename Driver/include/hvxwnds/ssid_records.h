#pragma once

// Text records ({length, 32 bytes}) and the two ways the desired SSID goes into one: as the
// network to look for ("ANY" in any letter case: any network) or as the name of one to run.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// At most RID_TEXT_MAX_BYTES of `text`.
BOOLEAN WriteTextRecord(AdapterContext& adapter, USHORT rid, const UCHAR* text, USHORT length);
bool IsAnyNetwork(const CountedText& ssid);
// Empty for "ANY", else the desired SSID.
BOOLEAN WriteDesiredSsid(AdapterContext& adapter, USHORT rid);
// The desired SSID as it is, "ANY" too.
BOOLEAN WriteSsidAsIs(AdapterContext& adapter, USHORT rid);

}  // namespace hvxwnds
