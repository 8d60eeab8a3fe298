#pragma once

// The adapter record's receive side: which frames reach the protocols (packet filter, multicast
// list, promiscuous reception) and the look-ahead they asked for.

#include "hvxwnds/adapter/mac_address.h"
#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr UINT kMulticastCapacity = 32;

struct ReceiveState {
    ULONG packet_filter;
    UCHAR promiscuous_written;  // the last RID_PROMISCUOUS value sent
    ULONG multicast_count;
    UCHAR multicast_list[kMulticastCapacity][kMacAddressBytes];
    ULONG current_lookahead;
};

}  // namespace hvxwnds
