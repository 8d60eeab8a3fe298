// The query handler's request rules: card gone, the request guard, the buffer, the pre-read
// values, the answer's size, and the hand-over of unknown OIDs to the set handler.

#include "hvxwnds/requests.h"
#include "request_handlers.h"

namespace hvxwnds {
namespace {

void PreRead(QueryRequest& request) {
    request.byte_value = request.length >= 1 ? request.buffer[0] : 0;
    request.word_value = request.length >= 2 ? LoadLe16(request.buffer) : 0;
    request.dword_value = request.length >= 4 ? LoadLe32(request.buffer) : 0;
}

// An answer larger than the buffer is never partly written.
NDIS_STATUS Finish(const QueryRequest& request, PULONG bytes_written, PULONG bytes_needed) {
    *bytes_written = 0;
    *bytes_needed = request.size;
    if (request.status != NDIS_STATUS_SUCCESS) {
        return request.status;
    }
    if (request.size > request.length) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    if (request.size != 0 && request.source) {
        NdisMoveMemory(request.buffer, request.source, request.size);
    }
    *bytes_written = request.size;
    return NDIS_STATUS_SUCCESS;
}

}  // namespace

NDIS_STATUS MiniportQueryInformation(NDIS_MINIPORT_CONTEXT context, ULONG oid, void* buffer,
                                     ULONG length, PULONG bytes_written, PULONG bytes_needed) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    if (adapter.card_gone) {
        *bytes_written = 0;
        *bytes_needed = length;
        return NDIS_STATUS_ADAPTER_REMOVED;
    }
    if (++adapter.requests.request_guard > 1) {
        --adapter.requests.request_guard;
        *bytes_written = 0;
        *bytes_needed = length;
        return NDIS_STATUS_RESET_IN_PROGRESS;
    }
    if (length > 0 && !buffer) {
        --adapter.requests.request_guard;
        *bytes_written = 0;
        *bytes_needed = 0;
        return NDIS_STATUS_INVALID_DATA;
    }
    QueryRequest request{adapter, oid, static_cast<UCHAR*>(buffer), length, 0, 0, 0};
    PreRead(request);
    const bool known =
        AnswerGeneralQuery(request) || AnswerWirelessQuery(request) || AnswerPrivateQuery(request);
    --adapter.requests.request_guard;
    if (!known) {
        // The utilities send every request as a query, so set-only OIDs arrive here.
        return MiniportSetInformation(context, oid, buffer, length, bytes_written, bytes_needed);
    }
    return Finish(request, bytes_written, bytes_needed);
}

}  // namespace hvxwnds
