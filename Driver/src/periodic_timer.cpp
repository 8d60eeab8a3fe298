#include "hvxwnds/adapter_context.h"
#include "hvxwnds/interrupt.h"

namespace hvxwnds {
namespace {

// A pended reset completes when its countdown runs out.
void CountDownReset(AdapterContext& adapter) {
    if (adapter.link.reset_countdown > 0) {
        --adapter.link.reset_countdown;
    }
    if (adapter.link.reset_countdown != 0) {
        return;
    }
    adapter.link.reset_countdown = -1;
    if (adapter.station.NetworkType != 1 && adapter.link.media_state == kMediaConnected) {
        NdisMIndicateStatus(adapter.adapter_handle, NDIS_STATUS_MEDIA_CONNECT, nullptr, 0);
        NdisMIndicateStatusComplete(adapter.adapter_handle);
    }
    NdisMResetComplete(adapter.adapter_handle, NDIS_STATUS_SUCCESS, TRUE);
}

}  // namespace

// The one-second tick; the link, scan and IBSS upkeep of the event engine joins it here.
void PeriodicTimer(void*, void* context, void*, void*) {
    CountDownReset(*static_cast<AdapterContext*>(context));
}

}  // namespace hvxwnds
