#include "hvxwnds/interrupt.h"
#include "hvxwnds/media.h"
#include "hvxwnds/transmit.h"

namespace hvxwnds {
namespace {

constexpr USHORT kWatchdogTicks = 20;
constexpr UCHAR kScanGiveUpTicks = 4;
constexpr USHORT kIbssAgeingTicks = 10;
constexpr ULONG kHostIbssPortType = 4;
constexpr USHORT kMaxAge = 0xFFFF;

// One tick of a countdown (adapter/link.h): true when it fires.
bool CountDown(LONG& count) {
    if (count > 0) {
        --count;
    }
    if (count != 0) {
        return false;
    }
    count = -1;
    return true;
}

void WatchInterrupts(LinkAndScan& link) {
    if (link.interrupt_watchdog > kWatchdogTicks) {
        link.LinkState = LINK_STATE_NO_INTERRUPTS;
    } else if (link.interrupt_watchdog != 0) {
        ++link.interrupt_watchdog;
    }
}

// Packets held back while the scan ran go out once it is given up.
void AgeScanRequest(AdapterContext& adapter) {
    LinkAndScan& link = adapter.link;
    if (link.scan_pending != 0 && ++link.scan_pending > kScanGiveUpTicks) {
        link.scan_pending = 0;
        RunTransmitLoop(adapter);
    }
}

// Every eleventh tick the peers age, and a period without a beacon of the network ends the link.
void AgeIbss(AdapterContext& adapter) {
    IbssState& ibss = adapter.ibss;
    if (ibss.ibss_tick_counter < kIbssAgeingTicks) {
        ++ibss.ibss_tick_counter;
        return;
    }
    for (IbssPeerEntry& peer : ibss.peers) {
        peer.age = peer.age < kMaxAge ? static_cast<USHORT>(peer.age + 1) : kMaxAge;
    }
    if (ibss.ibss_beacon_count == 0 && adapter.link.LinkState == LINK_STATE_CONNECTED) {
        adapter.link.LinkState = LINK_STATE_NOT_CONNECTED;
        if (adapter.link.media_state == kMediaConnected) {
            IndicateMediaDisconnect(adapter);
        }
    }
    ibss.ibss_beacon_count = 0;
    ibss.ibss_tick_counter = 0;
}

// The media state is already connected; NDIS hears it again after the reset.
void CompleteReset(AdapterContext& adapter) {
    if (adapter.station.NetworkType != 1 && adapter.link.media_state == kMediaConnected) {
        IndicateMediaConnect(adapter);
    }
    NdisMResetComplete(adapter.adapter_handle, NDIS_STATUS_SUCCESS, TRUE);
}

}  // namespace

void PeriodicTimer(void*, void* context, void*, void*) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    LinkAndScan& link = adapter.link;
    WatchInterrupts(link);
    AgeScanRequest(adapter);
    if (adapter.station.port_type == kHostIbssPortType) {
        AgeIbss(adapter);
    }
    if (CountDown(link.disconnect_countdown) && link.media_state == kMediaConnected) {
        IndicateMediaDisconnect(adapter);
    }
    if (CountDown(link.connect_countdown) && link.media_state == kMediaDisconnected) {
        IndicateMediaConnect(adapter);
    }
    if (CountDown(link.reset_countdown)) {
        CompleteReset(adapter);
    }
}

}  // namespace hvxwnds
