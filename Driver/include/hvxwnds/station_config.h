#pragma once

// Small station-configuration operations on the controller's records.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

BOOLEAN ReadOwnMacAddress(AdapterContext& adapter, UCHAR* address);
// Writes the address, then cycles the port so that it takes effect.
BOOLEAN WriteOwnMacAddress(AdapterContext& adapter, const UCHAR* address);
// A text record (SSIDs, station name): at most its first 32 characters.
BOOLEAN WriteTextRecord(AdapterContext& adapter, USHORT rid, const UCHAR* text, USHORT length);
bool HasOverrideAddress(const AdapterContext& adapter);
// Power save on for values above 1.
BOOLEAN SetPowerSave(AdapterContext& adapter, ULONG value);
BOOLEAN ReadCurrentChannel(AdapterContext& adapter, UCHAR* channel);
BOOLEAN SetOwnChannel(AdapterContext& adapter, ULONG channel);
BOOLEAN SetRtsThreshold(AdapterContext& adapter, ULONG value);
BOOLEAN SetFragThreshold(AdapterContext& adapter, ULONG value);
// The first 16 stored multicast addresses; the card's answer is not reported.
void WriteMulticastList(AdapterContext& adapter);
// Promiscuous reception follows the packet filter; only a change is written.
void UpdatePromiscuous(AdapterContext& adapter);

}  // namespace hvxwnds
