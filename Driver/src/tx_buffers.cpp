/*
 * Tracks which controller transmit buffers are free and which are in use, as two doubly linked
 * lists threaded through the same array. Setup empties the lists and appends each buffer; sending
 * moves buffers to the used list, and reclaiming brings them back.
 */
#include "hvxwnds/tx_buffers.h"

#include "hvxwnds/transmit.h"

namespace hvxwnds {
namespace {

bool OnList(const TxBufferList& list, USHORT fid) {
    for (const TxBuffer* buffer = list.head; buffer; buffer = buffer->next) {
        if (buffer->fid == fid) {
            return true;
        }
    }
    return false;
}

TxBuffer* PopHead(TxBufferList& list) {
    TxBuffer* buffer = list.head;
    list.head = buffer->next;
    if (list.head) {
        list.head->previous = nullptr;
    } else {
        list.tail = nullptr;
    }
    return buffer;
}

void PushTail(TxBufferList& list, TxBuffer& buffer) {
    buffer.next = nullptr;
    buffer.previous = list.tail;
    if (list.tail) {
        list.tail->next = &buffer;
    } else {
        list.head = &buffer;
    }
    list.tail = &buffer;
}

}  // namespace

void EmptyTxBufferLists(AdapterContext& adapter) {
    adapter.transmit.tx_free = {};
    adapter.transmit.tx_used = {};
    adapter.transmit.tx_free_count = 0;
}

// The buffer must not already be on a list, since its links are overwritten.
void AppendFreeTxBuffer(AdapterContext& adapter, UINT index, USHORT fid) {
    TxBuffer& buffer = adapter.transmit.tx_buffers[index];
    buffer.fid = fid;
    PushTail(adapter.transmit.tx_free, buffer);
    ++adapter.transmit.tx_free_count;
}

// Buffers sent before the reported one are freed with it: with A, B, C in use, reclaiming B frees
// A and B and leaves C.
void ReclaimTxBuffers(AdapterContext& adapter, USHORT fid) {
    TransmitState& transmit = adapter.transmit;
    // An unknown fid must stop here; the loop below would otherwise empty the list and dereference
    // null.
    if (!OnList(transmit.tx_used, fid)) {
        return;
    }
    for (;;) {
        TxBuffer* buffer = PopHead(transmit.tx_used);
        PushTail(transmit.tx_free, *buffer);
        ++transmit.tx_free_count;
        if (buffer->fid == fid) {
            return;
        }
    }
}

void FailTransmitQueue(AdapterContext& adapter) {
    CompleteTransmitQueue(adapter, NDIS_STATUS_FAILURE);
    adapter.transmit.tx_free_count = 0;
}

}  // namespace hvxwnds
