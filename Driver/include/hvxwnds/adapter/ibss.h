#pragma once

// The adapter record's driver-side IBSS: the peers heard in beacons with their rates, the rates
// frames without a known peer go at, and the beacon check of the periodic timer.

#include "hvxwnds/adapter/mac_address.h"
#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr UINT kIbssPeerEntries = 16;
inline constexpr UINT kBeaconBufferBytes = 1580;

struct IbssPeerEntry {
    UCHAR in_use;
    UCHAR short_preamble;
    UCHAR address[kMacAddressBytes];
    UCHAR rate;     // 500 kbit/s units
    UCHAR rate_x5;  // 100 kbit/s units; 0 with a fixed rate
    USHORT age;     // ageing periods since its last beacon
};

struct IbssState {
    IbssPeerEntry peers[kIbssPeerEntries];
    UCHAR ibss_fixed_rate;           // 500 kbit/s units; 0: automatic
    USHORT ibss_default_basic_rate;  // the lowest basic rate heard, 500 kbit/s units
    USHORT ibss_default_rate_x5;     // 100 kbit/s units; 0: the controller's choice
    USHORT ibss_beacon_count;        // beacons of the current IBSS since the last ageing
    USHORT ibss_tick_counter;        // ticks since the last ageing, 0 to 10
    UCHAR beacon_buffer[kBeaconBufferBytes];
};

}  // namespace hvxwnds
