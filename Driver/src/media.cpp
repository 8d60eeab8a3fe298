/*
 * Records a media state change in the adapter and reports it to NDIS.
 */
#include "hvxwnds/media.h"

namespace hvxwnds {
namespace {

void Indicate(AdapterContext& adapter, ULONG media_state, NDIS_STATUS status) {
    // Stored first, so code that runs during the indication already sees the new state.
    adapter.link.media_state = media_state;
    NdisMIndicateStatus(adapter.adapter_handle, status, nullptr, 0);
    NdisMIndicateStatusComplete(adapter.adapter_handle);
}

}  // namespace

void IndicateMediaConnect(AdapterContext& adapter) {
    Indicate(adapter, kMediaConnected, NDIS_STATUS_MEDIA_CONNECT);
}

void IndicateMediaDisconnect(AdapterContext& adapter) {
    Indicate(adapter, kMediaDisconnected, NDIS_STATUS_MEDIA_DISCONNECT);
}

}  // namespace hvxwnds
