#pragma once

// The adapter record's receive side: which frames reach the protocols (packet filter, multicast
// list, promiscuous reception), the look-ahead they asked for and the frame being received.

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
    USHORT received_fid;      // REG_RX_FID of the frame being received
    ULONG icv_failure_count;  // frames software decryption dropped for a bad ICV
};

}  // namespace hvxwnds
