#pragma once

// The adapter record's driver-side IBSS: the rates it sends at and the beacon check of the
// periodic timer.

#include "ndis/ndis.h"

namespace hvxwnds {

struct IbssState {
    UCHAR ibss_fixed_rate;    // 500 kbit/s units; 0: automatic
    UCHAR ibss_default_rate;  // the lowest basic rate heard, 500 kbit/s units
    ULONG ibss_beacon_count;
    ULONG ibss_tick_counter;
};

}  // namespace hvxwnds
