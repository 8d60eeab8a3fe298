/*
 * Sets up and tears down a message queue in memory the caller supplies. The header at its start
 * carries the adapter handle, slot count, indexes and an event record; creation fills it, makes
 * the event and then sends the queue's address to the driver. Destruction relies on that header
 * and takes the last two steps back in the opposite order.
 */
#include <cstdint>

#include "hvxwioc/hvxwioc.h"
#include "little_endian.h"
#include "private_requests.h"

namespace hvxwioc {
namespace {

constexpr ULONG kFewestSlots = 2;

// The 32-bit address the driver side would take: the low half of the host's.
ULONG AddressOf(const void* place) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(place));
}

MacEventRecord* EventOf(MacMessageQueue* queue) {
    return reinterpret_cast<MacEventRecord*>(queue->header + MAC_QUEUE_EVENT_OFFSET);
}

// Sends the queue's address with no bytes-returned place, so only an empty answer succeeds.
BOOLEAN SendQueue(HANDLE adapter, ULONG oid, const MacMessageQueue* queue) {
    UCHAR address[4];
    StoreLe32(address, AddressOf(queue));
    return MacIoctl(adapter, oid, address, sizeof address, nullptr);
}

}  // namespace
}  // namespace hvxwioc

MacMessageQueue* MacMessageCreateQueue(HANDLE adapter, MacMessageQueue* queue, ULONG slots,
                                       ULONG fourth, ULONG fifth) {
    if (!queue || slots < hvxwioc::kFewestSlots) {
        return nullptr;
    }
    UCHAR* const header = queue->header;
    // The request carries nothing but the queue's address, so the header has to be filled before
    // it is sent.
    StoreLe32(header + MAC_QUEUE_ADAPTER_OFFSET, adapter);
    StoreLe32(header + MAC_QUEUE_FIFTH_ARGUMENT_OFFSET, fifth);
    StoreLe32(header + MAC_QUEUE_FIRST_INDEX_OFFSET, 0);
    StoreLe32(header + MAC_QUEUE_SECOND_INDEX_OFFSET, 0);
    StoreLe32(header + MAC_QUEUE_SLOT_COUNT_OFFSET, slots);
    StoreLe32(header + MAC_QUEUE_FOURTH_ARGUMENT_OFFSET, fourth);
    StoreLe32(header + MAC_QUEUE_FIRST_SLOT_OFFSET,
              hvxwioc::AddressOf(header + MAC_QUEUE_HEADER_BYTES));
    if (!MacEventCreate(adapter, hvxwioc::EventOf(queue))) {
        return nullptr;
    }
    if (!hvxwioc::SendQueue(adapter, OID_MAC_MESSAGE_CREATE_QUEUE, queue)) {
        // The event exists by now, and a null result leaves the caller no queue to destroy it
        // through.
        MacEventDestroy(adapter, hvxwioc::EventOf(queue));
        return nullptr;
    }
    return queue;
}

ULONG MacMessageDestroyQueue(MacMessageQueue* queue) {
    if (!queue) {
        return 0;
    }
    // The adapter comes from the header, so its handle must still be open here.
    const HANDLE adapter = LoadLe32(queue->header + MAC_QUEUE_ADAPTER_OFFSET);
    hvxwioc::SendQueue(adapter, OID_MAC_MESSAGE_DESTROY_QUEUE, queue);
    return MacEventDestroy(adapter, hvxwioc::EventOf(queue));
}
