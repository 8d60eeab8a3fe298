/*
 * Queues outgoing packets and pairs each with a free controller buffer. MiniportSend appends a
 * packet and returns pending; TransmitNext takes the oldest packet and a free buffer, has the
 * frame written and started, and completes the packet at once, since its bytes have been copied by
 * then. The buffer itself moves to the used list until it is reclaimed. The code that changes the
 * queue on these paths masks the card's interrupts, and restores the saved mask afterwards.
 */
#include "hvxwnds/transmit.h"

#include "hvxwnds/commands.h"
#include "hvxwnds/registers.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "ndis/ndis_send_receive.h"
#include "tx_frame_writer.h"

namespace hvxwnds {
namespace {

constexpr ULONG kTransmitTimeout = 100;

// The queue has no nodes of its own: each packet's reserved area holds the pointer to the next
// one, so a packet can be on one queue only.
PNDIS_PACKET& Successor(PNDIS_PACKET packet) {
    return *reinterpret_cast<PNDIS_PACKET*>(packet->MiniportReserved);
}

// The queue must not be empty, as the head is dereferenced unchecked.
PNDIS_PACKET PopQueued(TransmitState& transmit) {
    PNDIS_PACKET packet = transmit.tx_queue_head;
    transmit.tx_queue_head = Successor(packet);
    if (!transmit.tx_queue_head) {
        transmit.tx_queue_tail = nullptr;
    }
    Successor(packet) = nullptr;
    --transmit.tx_queue_count;
    return packet;
}

TxBuffer* PopFree(TransmitState& transmit) {
    TxBuffer* buffer = transmit.tx_free.head;
    transmit.tx_free.head = buffer->next;
    if (transmit.tx_free.head) {
        transmit.tx_free.head->previous = nullptr;
    } else {
        transmit.tx_free.tail = nullptr;
    }
    --transmit.tx_free_count;
    return buffer;
}

// A buffer that failed to send goes to the front, so it is the next one tried.
void PushFreeHead(TransmitState& transmit, TxBuffer& buffer) {
    buffer.previous = nullptr;
    buffer.next = transmit.tx_free.head;
    if (buffer.next) {
        buffer.next->previous = &buffer;
    } else {
        transmit.tx_free.tail = &buffer;
    }
    transmit.tx_free.head = &buffer;
    ++transmit.tx_free_count;
}

// Appending keeps the used list in sending order, which ReclaimTxBuffers relies on.
void PushUsedTail(TransmitState& transmit, TxBuffer& buffer) {
    buffer.next = nullptr;
    buffer.previous = transmit.tx_used.tail;
    if (buffer.previous) {
        buffer.previous->next = &buffer;
    } else {
        transmit.tx_used.head = &buffer;
    }
    transmit.tx_used.tail = &buffer;
}

// Writes the packet and starts it; false when it never reached the air.
bool SendInBuffer(AdapterContext& adapter, TxBuffer& buffer, PNDIS_PACKET packet) {
    TransmitState& transmit = adapter.transmit;
    ULONG written = 0;
    USHORT status = 0;
    if (WriteFrame(adapter, buffer.fid, packet, written) &&
        IssueCommand1(adapter, CMD_TRANSMIT_RECLAIM, buffer.fid, kTransmitTimeout, &status)) {
        PushUsedTail(transmit, buffer);
        return true;
    }
    PushFreeHead(transmit, buffer);
    return false;
}

}  // namespace

void CompleteTransmitQueue(AdapterContext& adapter, NDIS_STATUS status) {
    while (adapter.transmit.tx_queue_head) {
        // The packet is unlinked before it is completed, because NDIS may reuse it and its
        // reserved area from then on.
        NdisMSendComplete(adapter.adapter_handle, PopQueued(adapter.transmit), status);
    }
    adapter.transmit.tx_queue_count = 0;
}

// The returned pointer only tells the caller that a packet was handled, even if its send failed.
// The packet has already gone back to NDIS and must not be dereferenced.
PNDIS_PACKET TransmitNext(AdapterContext& adapter) {
    TransmitState& transmit = adapter.transmit;
    const USHORT interrupts = ReadRegister(adapter, REG_INT_EN);
    WriteRegister(adapter, REG_INT_EN, 0);
    // Tested before the halt check, so packets stay queued while a scan is pending.
    if (!transmit.tx_queue_head || adapter.link.scan_pending) {
        WriteRegister(adapter, REG_INT_EN, interrupts);
        return nullptr;
    }
    if (adapter.halting || adapter.card_gone) {
        CompleteTransmitQueue(adapter, NDIS_STATUS_FAILURE);
        WriteRegister(adapter, REG_INT_EN, interrupts);
        return nullptr;
    }
    if (!transmit.tx_free.head) {
        WriteRegister(adapter, REG_INT_EN, interrupts);
        return nullptr;
    }
    TxBuffer& buffer = *PopFree(transmit);
    PNDIS_PACKET packet = PopQueued(transmit);
    const bool sent = SendInBuffer(adapter, buffer, packet);
    WriteRegister(adapter, REG_INT_EN, interrupts);
    // Completing a send also lets NDIS offer refused packets again, so a separate resources call
    // is no longer owed.
    transmit.resources_needed = 0;
    NdisMSendComplete(adapter.adapter_handle, packet,
                      sent ? NDIS_STATUS_SUCCESS : NDIS_STATUS_FAILURE);
    return packet;
}

void RunTransmitLoop(AdapterContext& adapter) {
    while (TransmitNext(adapter)) {
    }
    // Still set only if no packet was completed since the refusal; without this call NDIS could
    // hold the refused packet back.
    if (adapter.transmit.resources_needed) {
        adapter.transmit.resources_needed = 0;
        NdisMSendResourcesAvailable(adapter.adapter_handle);
    }
}

NDIS_STATUS MiniportSend(NDIS_MINIPORT_CONTEXT context, PNDIS_PACKET packet, UINT) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    TransmitState& transmit = adapter.transmit;
    if (adapter.card_gone || adapter.link.media_state != NdisMediaStateConnected) {
        return NDIS_STATUS_FAILURE;
    }
    // Refused before the packet is linked, so NDIS keeps ownership and can offer it again.
    if (transmit.tx_free_count == 0) {
        transmit.resources_needed = 1;
        return NDIS_STATUS_RESOURCES;
    }
    Successor(packet) = nullptr;
    const USHORT interrupts = ReadRegister(adapter, REG_INT_EN);
    WriteRegister(adapter, REG_INT_EN, 0);
    if (transmit.tx_queue_tail) {
        Successor(transmit.tx_queue_tail) = packet;
    } else {
        transmit.tx_queue_head = packet;
    }
    transmit.tx_queue_tail = packet;
    ++transmit.tx_queue_count;
    WriteRegister(adapter, REG_INT_EN, interrupts);
    // A packet sent from inside a receive indication waits for the interrupt handler.
    if (adapter.receive.indication_depth == 0) {
        TransmitNext(adapter);
    }
    return NDIS_STATUS_PENDING;
}

}  // namespace hvxwnds
