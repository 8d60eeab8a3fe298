#pragma once

// The OID_802_11_BSSID_LIST answer: one NDIS_WLAN_BSSID per network the scan found and, while
// connected, one for the current network when the scan missed it.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

inline constexpr UINT kScanSsidBytes = 32;
inline constexpr UINT kScanRateBytes = 10;

// One network of the card's scan results as the scan table keeps it.
struct ScanEntry {
    USHORT channel;
    USHORT signal;
    UCHAR bssid[kMacAddressBytes];
    USHORT beacon_interval;
    USHORT capability;
    USHORT ssid_length;  // as the card sent it: not bounded by the 32 bytes of ssid
    UCHAR ssid[kScanSsidBytes];
    UCHAR rates[kScanRateBytes];
    USHORT atim_window;
};

// `size` receives the bytes the answer needs (BUFFER_TOO_SHORT) or wrote (SUCCESS).
NDIS_STATUS WriteBssidList(const AdapterContext& adapter, const ScanEntry* entries, ULONG count,
                           UCHAR* buffer, ULONG length, ULONG* size);

}  // namespace hvxwnds
