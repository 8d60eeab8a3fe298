#include "hvxwnds/buffer_access.h"
#include "hvxwnds/ibss.h"
#include "hvxwnds/media.h"
#include "hvxwnds/parameters.h"
#include "info_frames.h"
#include "little_endian.h"
#include "rx_frame_descriptor.h"

namespace hvxwnds {
namespace {

struct BeaconRates {
    UCHAR max_rate;    // 500 kbit/s units; 0: none inside the body
    UCHAR basic_rate;  // the highest basic one, else the highest
};

// The rates element stands right after the SSID element; bytes past the body are not its.
BeaconRates ReadRates(const UCHAR* body, ULONG length) {
    BeaconRates rates{};
    const ULONG element = BEACON_SSID_TEXT + body[BEACON_SSID_ELEMENT + 1];
    if (element + 2 > length) {
        return rates;
    }
    const ULONG end = element + 2 + body[element + 1];
    UCHAR highest = 0;
    for (ULONG i = element + 2; i < end && i < length; ++i) {
        const UCHAR rate = static_cast<UCHAR>(body[i] & ~RATE_BASIC);
        rates.max_rate = rate > rates.max_rate ? rate : rates.max_rate;
        highest = body[i] > highest ? body[i] : highest;
    }
    rates.basic_rate = static_cast<UCHAR>(highest & ~RATE_BASIC);
    return rates;
}

bool SsidMatches(const AdapterContext& adapter, const UCHAR* body, ULONG length) {
    const USHORT ssid_length = NarrowTextLength(adapter.station.desired_ssid);
    return BEACON_SSID_TEXT + ssid_length <= length &&
           (ssid_length == 0 || NdisEqualMemory(body + BEACON_SSID_TEXT,
                                                adapter.station.desired_ssid.text, ssid_length));
}

// A beacon without rates says nothing of the rate to send at.
void LowerDefaultRate(IbssState& ibss, UCHAR basic_rate) {
    if (basic_rate != 0 && basic_rate < ibss.ibss_default_basic_rate) {
        ibss.ibss_default_basic_rate = basic_rate;
        ibss.ibss_default_rate_x5 = static_cast<USHORT>(basic_rate * 5);
    }
}

IbssPeerEntry* FindPeer(IbssState& ibss, const UCHAR* address) {
    for (IbssPeerEntry& peer : ibss.peers) {
        if (peer.in_use && NdisEqualMemory(peer.address, address, kMacAddressBytes)) {
            return &peer;
        }
    }
    return nullptr;
}

// The first free entry, else the oldest (the first of equal ages).
IbssPeerEntry& EntryForNewPeer(IbssState& ibss) {
    IbssPeerEntry* oldest = &ibss.peers[0];
    for (IbssPeerEntry& peer : ibss.peers) {
        if (!peer.in_use) {
            return peer;
        }
        oldest = peer.age > oldest->age ? &peer : oldest;
    }
    return *oldest;
}

void UpdatePeer(IbssState& ibss, IbssPeerEntry& peer, bool short_preamble,
                const BeaconRates& rates) {
    peer.short_preamble = short_preamble ? 1 : 0;
    if (ibss.ibss_fixed_rate != 0) {
        peer.rate = ibss.ibss_fixed_rate;
        peer.rate_x5 = 0;
        ibss.ibss_default_rate_x5 = 0;
    } else {
        peer.rate = rates.max_rate;
        peer.rate_x5 = static_cast<UCHAR>(rates.max_rate * 5);
        LowerDefaultRate(ibss, rates.basic_rate);
    }
    peer.age = 0;
}

void AddPeer(IbssState& ibss, const UCHAR* address, bool short_preamble, const BeaconRates& rates) {
    IbssPeerEntry& peer = EntryForNewPeer(ibss);
    peer.in_use = 1;
    peer.short_preamble = short_preamble ? 1 : 0;
    peer.rate = rates.max_rate;
    peer.rate_x5 = static_cast<UCHAR>(rates.max_rate * 5);
    NdisMoveMemory(peer.address, address, kMacAddressBytes);
    peer.age = 0;
    LowerDefaultRate(ibss, rates.basic_rate);
}

}  // namespace

void TrackIbssBeacon(AdapterContext& adapter, const UCHAR* descriptor) {
    const USHORT length = LoadLe16(descriptor + RX_DESC_DATA_LENGTH);
    if (descriptor[RX_DESC_FRAME_CONTROL] != FRAME_CONTROL_BEACON || length > kBeaconBufferBytes ||
        !ReadBap(adapter, adapter.receive.received_fid, RX_DESC_BYTES, adapter.ibss.beacon_buffer,
                 length)) {
        return;
    }
    ExamineBeacon(adapter, descriptor, adapter.ibss.beacon_buffer, length);
}

// A beacon of the network the station runs keeps the link; one after the link was given up
// brings the media back.
void ExamineBeacon(AdapterContext& adapter, const UCHAR* descriptor, const UCHAR* body,
                   ULONG length) {
    if (descriptor[RX_DESC_FRAME_CONTROL] != FRAME_CONTROL_BEACON || length < BEACON_SSID_TEXT ||
        !SsidMatches(adapter, body, length)) {
        return;
    }
    const BeaconRates rates = ReadRates(body, length);
    if (!NdisEqualMemory(descriptor + RX_DESC_ADDRESS3, adapter.link.current_bssid,
                         kMacAddressBytes)) {
        return;
    }
    IbssState& ibss = adapter.ibss;
    ++ibss.ibss_beacon_count;
    adapter.link.LinkState = LINK_STATE_CONNECTED;
    if (adapter.link.media_state == kMediaDisconnected) {
        IndicateMediaConnect(adapter);
    }
    const bool short_preamble =
        (LoadLe16(body + BEACON_CAPABILITY) & CAPABILITY_SHORT_PREAMBLE) != 0;
    const UCHAR* transmitter = descriptor + RX_DESC_ADDRESS2;
    if (IbssPeerEntry* peer = FindPeer(ibss, transmitter)) {
        UpdatePeer(ibss, *peer, short_preamble, rates);
    } else {
        AddPeer(ibss, transmitter, short_preamble, rates);
    }
}

}  // namespace hvxwnds
