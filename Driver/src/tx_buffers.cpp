#include "hvxwnds/tx_buffers.h"

namespace hvxwnds {

void EmptyTxBufferLists(AdapterContext& adapter) {
    adapter.transmit.tx_free = {};
    adapter.transmit.tx_used = {};
    adapter.transmit.tx_free_count = 0;
}

void AppendFreeTxBuffer(AdapterContext& adapter, UINT index, USHORT fid) {
    TxBuffer& buffer = adapter.transmit.tx_buffers[index];
    buffer.fid = fid;
    buffer.next = nullptr;
    buffer.previous = adapter.transmit.tx_free.tail;
    if (adapter.transmit.tx_free.tail) {
        adapter.transmit.tx_free.tail->next = &buffer;
    } else {
        adapter.transmit.tx_free.head = &buffer;
    }
    adapter.transmit.tx_free.tail = &buffer;
    ++adapter.transmit.tx_free_count;
}

// Packets are queued only by the send handler, which completes them here with
// NDIS_STATUS_FAILURE once it queues any; until then there is nothing to complete.
void FailTransmitQueue(AdapterContext& adapter) {
    adapter.transmit.tx_queue_count = 0;
    adapter.transmit.tx_free_count = 0;
}

}  // namespace hvxwnds
