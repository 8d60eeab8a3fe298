#pragma once

// The adapter record's transmit side: the controller's transmit buffers and the queue, the
// write marker, and the IV of software WEP.

#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr UINT kTxBufferCount = 3;
inline constexpr UINT kTxWorkBufferBytes = 1600;

// One controller transmit buffer on the free or the used list.
struct TxBuffer {
    TxBuffer* next;
    TxBuffer* previous;
    USHORT fid;
};

struct TxBufferList {
    TxBuffer* head;
    TxBuffer* tail;
};

struct TransmitState {
    TxBuffer tx_buffers[kTxBufferCount];
    TxBufferList tx_free;
    TxBufferList tx_used;
    USHORT tx_free_count;
    ULONG tx_queue_count;
    PNDIS_PACKET tx_queue_head;  // a packet's successor is in its miniport-reserved area
    PNDIS_PACKET tx_queue_tail;
    UCHAR resources_needed;  // a send was refused for want of a buffer
    UCHAR tx_work_buffer[kTxWorkBufferBytes];
    USHORT tx_write_counter;
    USHORT tx_marker_words[3];

    // The IV of software WEP, seeded once per adapter, and the frame count and limit that decide
    // when it changes.
    UCHAR tx_iv[3];
    UCHAR tx_key_id_byte;
    ULONG tx_iv_counter;
    USHORT tx_frame_count;
    ULONG iv_change_limit;
};

}  // namespace hvxwnds
