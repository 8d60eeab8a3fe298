/*
 * Works out whether the station has a link and turns changes into media connect or disconnect
 * indications. HandleLinkStatus reads the port status from the card and sets link.LinkState;
 * HandleLinkStatusFrame calls it first, then passes the frame's code to the connected or the not
 * connected path, the latter relying on that state. A disconnect during a search is put off
 * through a countdown in adapter.link, where -1 means that none is pending.
 */
#include "hvxwnds/link_status.h"

#include "hvxwnds/media.h"
#include "hvxwnds/records.h"
#include "link_codes.h"
#include "little_endian.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvxwnds {
namespace {

constexpr LONG kDisconnectDelayTicks = 5;
constexpr LONG kInRangeConnectTicks = 1;
constexpr USHORT kPortStatusLength = 2;

// Modes where the driver or the firmware runs the network alone: always connected.
bool RunsAlone(const AdapterContext& adapter) {
    const StationParameters& station = adapter.station;
    return station.IBSSInDriver ? station.port_type != 1 : station.port_type == 3;
}

// A failed read or a wrong length leaves the former BSSID in place, and the caller goes on
// regardless.
void ReadCurrentBssid(AdapterContext& adapter) {
    UCHAR record[kRecordBufferBytes];
    USHORT length = 0;
    if (ReadRecord(adapter, RID_CURRENT_BSSID, record, sizeof record, &length) &&
        LoadLe16(record + RID_RECORD_LENGTH_OFFSET) == RID_MAC_ADDRESS_LENGTH) {
        NdisMoveMemory(adapter.link.current_bssid, record + RID_RECORD_DATA_OFFSET,
                       kMacAddressBytes);
    }
}

USHORT LinkStateForPortStatus(USHORT status) {
    switch (status) {
        case PORT_STATUS_CONNECTED:
        case PORT_STATUS_IBSS_RUNNING:
            return LINK_STATE_CONNECTED;
        case PORT_STATUS_SEARCHING:
        case PORT_STATUS_OUT_OF_RANGE:
            return LINK_STATE_SEARCHING;
        default:
            return LINK_STATE_NOT_CONNECTED;
    }
}

void LinkConnected(AdapterContext& adapter, USHORT code) {
    LinkAndScan& link = adapter.link;
    if (link.media_state == kMediaDisconnected && link.last_link_code == LINK_CODE_OUT_OF_RANGE &&
        code == LINK_CODE_IN_RANGE) {
        link.connect_countdown = kInRangeConnectTicks;
    } else if (link.disconnect_countdown >= 0) {
        // The link came back while a disconnect was still pending, so that one is cancelled. If a
        // disconnect code had started the wait, the code becomes NETWORK_CHANGED, and a connect is
        // indicated below even if media_state is still connected.
        link.disconnect_countdown = -1;
        if (link.last_link_code == LINK_CODE_DISCONNECTED) {
            code = LINK_CODE_NETWORK_CHANGED;
        }
        link.last_link_code = 0;
    }
    if (link.media_state == kMediaDisconnected || code == LINK_CODE_NETWORK_CHANGED) {
        IndicateMediaConnect(adapter);
    }
    if (link.reset_countdown > 0) {
        link.reset_countdown = 0;
    }
}

// While searching the disconnect waits, in case the link comes back.
void LinkNotConnected(AdapterContext& adapter, USHORT code) {
    LinkAndScan& link = adapter.link;
    link.connect_countdown = -1;
    if (link.LinkState == LINK_STATE_SEARCHING) {
        // While a wait is pending, further frames neither restart the 5 ticks nor replace the code
        // saved for LinkConnected.
        if (link.media_state == kMediaConnected && link.disconnect_countdown < 0) {
            link.disconnect_countdown = kDisconnectDelayTicks;
            link.last_link_code = code;
        }
    } else if (link.media_state == kMediaConnected) {
        IndicateMediaDisconnect(adapter);
    }
}

}  // namespace

BOOLEAN HandleLinkStatus(AdapterContext& adapter, ULONG* media) {
    if (adapter.station.EnableRadio == 0) {
        adapter.link.LinkState = LINK_STATE_NOT_CONNECTED;
        *media = kLinkMediaNotConnected;
        return TRUE;
    }
    // This answer needs no card read and leaves LinkState as it was.
    if (RunsAlone(adapter)) {
        *media = kLinkMediaConnected;
        return TRUE;
    }
    ReadCurrentBssid(adapter);
    UCHAR record[kRecordBufferBytes];
    USHORT length = 0;
    // The length is looked at only after a good read, as the record is uninitialised until then.
    // FALSE sets this case apart from a card that really reports no connection.
    if (!ReadRecord(adapter, RID_PORT_STATUS, record, sizeof record, &length) ||
        LoadLe16(record + RID_RECORD_LENGTH_OFFSET) != kPortStatusLength) {
        adapter.link.LinkState = LINK_STATE_NONE;
        *media = kLinkMediaNotConnected;
        return FALSE;
    }
    adapter.link.LinkState = LinkStateForPortStatus(LoadLe16(record + RID_RECORD_DATA_OFFSET));
    *media = adapter.link.LinkState == LINK_STATE_CONNECTED ? kLinkMediaConnected
                                                            : kLinkMediaNotConnected;
    return TRUE;
}

void HandleLinkStatusFrame(AdapterContext& adapter, USHORT code) {
    ULONG media = kLinkMediaNotConnected;
    // The result can be ignored: a failed read has already set media to not connected and
    // LinkState to LINK_STATE_NONE, which makes LinkNotConnected disconnect at once instead of
    // waiting.
    HandleLinkStatus(adapter, &media);
    if (media == kLinkMediaConnected) {
        LinkConnected(adapter, code);
    } else {
        LinkNotConnected(adapter, code);
    }
}

}  // namespace hvxwnds
