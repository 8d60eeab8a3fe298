#pragma once

// The OID_802_11_BSSID_LIST answer: one NDIS_WLAN_BSSID per network the scan found and, while
// connected, one for the current network when the scan missed it.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// `size` receives the bytes the answer needs (BUFFER_TOO_SHORT) or wrote (SUCCESS).
// The networks are the adapter's scan table.
NDIS_STATUS WriteBssidList(const AdapterContext& adapter, UCHAR* buffer, ULONG length, ULONG* size);

}  // namespace hvxwnds
