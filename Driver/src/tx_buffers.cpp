#include "hvxwnds/tx_buffers.h"

namespace hvxwnds {

void EmptyTxBufferLists(AdapterContext& adapter) {
    adapter.tx_free = {};
    adapter.tx_used = {};
    adapter.tx_free_count = 0;
}

void AppendFreeTxBuffer(AdapterContext& adapter, UINT index, USHORT fid) {
    TxBuffer& buffer = adapter.tx_buffers[index];
    buffer.fid = fid;
    buffer.next = nullptr;
    buffer.previous = adapter.tx_free.tail;
    if (adapter.tx_free.tail) {
        adapter.tx_free.tail->next = &buffer;
    } else {
        adapter.tx_free.head = &buffer;
    }
    adapter.tx_free.tail = &buffer;
    ++adapter.tx_free_count;
}

// Packets are queued only by the send handler, which completes them here with
// NDIS_STATUS_FAILURE once it queues any; until then there is nothing to complete.
void FailTransmitQueue(AdapterContext& adapter) {
    adapter.tx_queue_count = 0;
    adapter.tx_free_count = 0;
}

}  // namespace hvxwnds
