#pragma once

// The adapter record's receive side: which frames reach the protocols (packet filter, multicast
// list, promiscuous reception), the look-ahead they asked for and the frame being received.

#include "hvxwnds/adapter/mac_address.h"
#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr UINT kMulticastCapacity = 32;
inline constexpr UINT kEthHeaderBytes = 14;
inline constexpr UINT kMaxReceiveBody = 1520;
inline constexpr UINT kSnapHeaderBytes = 8;  // SNAP header and type
// Room for the 802.3 header in front of the body, the body and a stripped SNAP header's slack.
inline constexpr UINT kReceiveAreaBytes = kEthHeaderBytes + kMaxReceiveBody + kSnapHeaderBytes;

struct ReceiveState {
    ULONG packet_filter;
    UCHAR promiscuous_written;  // the last RID_PROMISCUOUS value sent
    ULONG multicast_count;
    UCHAR multicast_list[kMulticastCapacity][kMacAddressBytes];
    ULONG current_lookahead;
    USHORT received_fid;      // REG_RX_FID of the frame being received
    ULONG icv_failure_count;  // frames software decryption dropped for a bad ICV

    UCHAR area[kReceiveAreaBytes];  // 802.3 header room, then the body
    USHORT frame_length;            // of the indicated body, without the 802.3 header
    USHORT header_offset;           // 0, or 8 when a SNAP header leads the body unindicated
    USHORT saved_type;              // network order, from a stripped SNAP header; 0 when none
    UCHAR reassembly_open;
    USHORT write_position;  // body offset where the next fragment goes
    USHORT last_sequence_control;
    UCHAR fragment_transmitter[kMacAddressBytes];
    ULONG indication_depth;  // inside NdisMEthIndicateReceive
    UCHAR indicated;         // since the last NdisMEthIndicateReceiveComplete
};

}  // namespace hvxwnds
