#pragma once

// The WEP keys, default key and flags the firmware gets at every configuration, and the record
// operations through which requests change them.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// RID_WEP_FLAGS bits.
inline constexpr USHORT kWepFlagOn = 0x01;
inline constexpr USHORT kWepFlagExcludeUnencrypted = 0x02;
inline constexpr USHORT kWepFlagEncryptInDriver = 0x10;
inline constexpr USHORT kWepFlagDecryptInDriver = 0x80;

// Builds the keys from the stored settings the first time (and after a reload), then writes the
// key id, the four keys and the flags. A failed write leaves the adapter without WEP until the
// next configuration reads the capability again.
NDIS_STATUS BuildWepKeys(AdapterContext& adapter);

USHORT WepFlagsOf(const AdapterContext& adapter);
BOOLEAN WriteWepFlags(AdapterContext& adapter);
BOOLEAN SetDefaultKeyId(AdapterContext& adapter, UCHAR id);
// Writes `length` key bytes into the slot's record; the slot's own bytes are the caller's. The
// slot counts as present only when the card took the key.
BOOLEAN SetDefaultKey(AdapterContext& adapter, UINT slot, const UCHAR* key, UINT length);
BOOLEAN RemoveKey(AdapterContext& adapter, UINT slot);

}  // namespace hvxwnds
