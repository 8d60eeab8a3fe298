#pragma once

// The driver-side IBSS: joining a network from scan results, creating one with a BSSID of its
// own, and the beacons that keep the link and the peer table.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// `entries` holds `count` ScanTableEntry records of `entry_bytes` (62 or 64) each.
BOOLEAN JoinIbss(AdapterContext& adapter, UINT count, const UCHAR* entries, UINT entry_bytes);
BOOLEAN CreateIbss(AdapterContext& adapter);
// The BSSID CreateIbss gives a network of `ssid` started by `address`.
void IbssBssid(const UCHAR* address, const UCHAR* ssid, UINT ssid_length, UCHAR* bssid);

// The receive path's hand-off of a non-data frame: the body of the frame the controller holds
// as the received buffer id is read into the beacon buffer and examined.
void TrackIbssBeacon(AdapterContext& adapter, const UCHAR* descriptor);
// One received frame: `descriptor` (RX_DESC_BYTES) and its body of `length` bytes.
void ExamineBeacon(AdapterContext& adapter, const UCHAR* descriptor, const UCHAR* body,
                   ULONG length);

}  // namespace hvxwnds
