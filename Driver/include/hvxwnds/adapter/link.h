#pragma once

// The adapter record's link: the link state the utilities show, the media state NDIS was last
// told, the current network, the scan table, and the periodic timer with its watchdog,
// countdowns and tallies.
//
// Countdowns are -1 when idle. A count of n >= 1 fires at the n-th tick after it was set, and a
// count of 0 at the next tick: each tick first takes one off a count above 0, then fires a count
// that stands at 0 and makes it idle.

#include "hvxwnds/adapter/mac_address.h"
#include "info_frames.h"
#include "ndis/ndis.h"
#include "private_requests.h"
#include "request_records.h"

namespace hvxwnds {

inline constexpr ULONG kMediaConnected = 0;
inline constexpr ULONG kMediaDisconnected = 1;

// The link states are the private request set's (common/private_requests.h); the driver's
// users also reach them by its namespace.
using ::LINK_STATE_CONNECTED;
using ::LINK_STATE_DISASSOCIATED;
using ::LINK_STATE_NO_INTERRUPTS;
using ::LINK_STATE_NONE;
using ::LINK_STATE_NOT_CONNECTED;
using ::LINK_STATE_SEARCHING;

inline constexpr UINT kScanTableEntries = 32;

// One scan result in the controller's scan-entry layout (common/info_frames.h).
struct ScanTableEntry {
    UCHAR bytes[SCAN_ENTRY_BYTES];
};

struct LinkAndScan {
    USHORT LinkState;
    ULONG media_state;
    UCHAR current_bssid[kMacAddressBytes];

    NDIS_MINIPORT_TIMER periodic_timer;
    UCHAR timer_running;
    USHORT interrupt_watchdog;    // 1 after card initialise, 0 after a deferred run
    USHORT last_link_code;        // the code that started the disconnect countdown
    LONG disconnect_countdown;    // -1 idle
    LONG connect_countdown;       // -1 idle
    LONG reset_countdown;         // -1 idle
    UCHAR event_loop_cap_logged;  // the error log heard of a never-ending event loop once

    UCHAR scan_pending;  // 0: none; counts ticks from 1 while a scan request waits
    USHORT scan_entry_count;
    ScanTableEntry scan_table[kScanTableEntries];

    ULONG tally_sums[TALLY_COUNT];
};

}  // namespace hvxwnds
