#pragma once

// The adapter record's link: the link state the utilities show, the media state NDIS was last
// told, the current network, and the periodic timer with its watchdog, countdowns and tallies.

#include "hvxwnds/adapter/mac_address.h"
#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr ULONG kMediaConnected = 0;
inline constexpr ULONG kMediaDisconnected = 1;

inline constexpr USHORT LINK_STATE_NONE = 0;
inline constexpr USHORT LINK_STATE_CONNECTED = 1;
inline constexpr USHORT LINK_STATE_SEARCHING = 4;
inline constexpr USHORT LINK_STATE_NOT_CONNECTED = 5;
inline constexpr USHORT LINK_STATE_NO_INTERRUPTS = 6;

inline constexpr UINT kTallyCount = 44;

struct LinkAndScan {
    USHORT LinkState;
    ULONG media_state;
    UCHAR current_bssid[kMacAddressBytes];

    NDIS_MINIPORT_TIMER periodic_timer;
    UCHAR timer_running;
    USHORT interrupt_watchdog;
    LONG disconnect_countdown;  // -1 idle
    LONG connect_countdown;     // -1 idle
    LONG reset_countdown;       // -1 idle

    ULONG tally_sums[kTallyCount];
};

}  // namespace hvxwnds
