// The set handler's request rules: card gone, the request guard, and what BytesRead and
// BytesNeeded report.

#include "hvxwnds/requests.h"
#include "ndis/ndis.h"
#include "request_handlers.h"

namespace hvxwnds {
namespace {

// A set that is not carried out says so: the firmware tool must never take a flash write or a
// protocol block as done when it was not.
NDIS_STATUS Refuse(NDIS_STATUS status, ULONG length, PULONG bytes_read, PULONG bytes_needed) {
    *bytes_read = 0;
    *bytes_needed = length;
    return status;
}

}  // namespace

NDIS_STATUS MiniportSetInformation(NDIS_MINIPORT_CONTEXT context, ULONG oid, void* buffer,
                                   ULONG length, PULONG bytes_read, PULONG bytes_needed) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    if (adapter.card_gone && oid != OID_PNP_SET_POWER) {
        return Refuse(NDIS_STATUS_ADAPTER_REMOVED, length, bytes_read, bytes_needed);
    }
    if (++adapter.requests.request_guard > 1) {
        --adapter.requests.request_guard;
        return Refuse(NDIS_STATUS_RESET_IN_PROGRESS, length, bytes_read, bytes_needed);
    }
    if (length > 0 && !buffer) {
        --adapter.requests.request_guard;
        return Refuse(NDIS_STATUS_INVALID_DATA, 0, bytes_read, bytes_needed);
    }
    SetRequest request{adapter, oid, static_cast<UCHAR*>(buffer), length};
    if (!ApplyGeneralSet(request) && !ApplyWirelessSet(request) && !ApplyPrivateSet(request)) {
        request.Fail(NDIS_STATUS_INVALID_OID, 0);
    }
    --adapter.requests.request_guard;
    *bytes_needed = request.size;
    *bytes_read = request.status == NDIS_STATUS_SUCCESS ? request.size : 0;
    return request.status;
}

}  // namespace hvxwnds
