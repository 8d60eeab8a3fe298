// Sets of the general, 802.3 and power-management OIDs.

#include "hvxwnds/commands.h"
#include "hvxwnds/restart.h"
#include "hvxwnds/ssid_records.h"
#include "hvxwnds/station_config.h"
#include "mac_commands.h"
#include "ndis/ndis.h"
#include "record_ids.h"
#include "request_handlers.h"

namespace hvxwnds {
namespace {

// A filter with even one of these bits is refused whole by SetPacketFilter, before the stored
// filter changes.
constexpr ULONG kRefusedFilterBits = NDIS_PACKET_TYPE_SOURCE_ROUTING | NDIS_PACKET_TYPE_SMT |
                                     NDIS_PACKET_TYPE_GROUP | NDIS_PACKET_TYPE_ALL_FUNCTIONAL |
                                     NDIS_PACKET_TYPE_FUNCTIONAL | NDIS_PACKET_TYPE_MAC_FRAME;
constexpr ULONG kMaximumLookahead = 1500;
constexpr ULONG kMachineNameCharacters = 32;

void SetPacketFilter(SetRequest& request) {
    if (!request.Exactly(4)) {
        return;
    }
    const ULONG filter = request.Dword();
    if (filter & kRefusedFilterBits) {
        request.Fail(NDIS_STATUS_INVALID_DATA);
        return;
    }
    // The filter is stored first because UpdatePromiscuous reads it from the adapter; that call
    // touches the card only when the promiscuous bit differs from what was last written.
    request.adapter.receive.packet_filter = filter;
    UpdatePromiscuous(request.adapter);
}

void SetLookahead(SetRequest& request) {
    if (!request.Exactly(4)) {
        return;
    }
    if (request.Dword() > kMaximumLookahead) {
        request.Fail(NDIS_STATUS_INVALID_DATA);
        return;
    }
    request.adapter.receive.current_lookahead = request.Dword();
}

// The low byte of each UTF-16 character becomes the station name.
void SetMachineName(SetRequest& request) {
    AdapterContext& adapter = request.adapter;
    // Long names are cut, not refused: 80 bytes are 40 characters, cut to 32, and size becomes 64.
    // An odd trailing byte is dropped, so 7 bytes give 3 characters and a size of 6.
    const ULONG characters =
        request.length / 2 < kMachineNameCharacters ? request.length / 2 : kMachineNameCharacters;
    request.size = 2 * characters;
    UCHAR name[kMachineNameCharacters];
    for (ULONG i = 0; i < characters; ++i) {
        name[i] = request.buffer[2 * i];
    }
    // The adapter's copy is replaced before the card is written, so a failure here ends the
    // request without stopping the port.
    const NDIS_STATUS stored =
        ReplaceText(adapter.station.station_name, name, static_cast<USHORT>(characters));
    if (stored != NDIS_STATUS_SUCCESS) {
        request.Fail(stored);
        return;
    }
    if (!WriteTextWithPortStopped(adapter, {RID_STATION_NAME}, name,
                                  static_cast<USHORT>(characters))) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

// Every later reset and restart applies the address again.
void SetCurrentAddress(SetRequest& request) {
    if (!request.Exactly(kMacAddressBytes)) {
        return;
    }
    StationParameters& station = request.adapter.station;
    NdisMoveMemory(station.current_mac_address, request.buffer, kMacAddressBytes);
    // HasOverrideAddress looks for a nonzero byte in this copy. Both copies keep the new address
    // even when the write to the card fails.
    NdisMoveMemory(station.override_mac_address, request.buffer, kMacAddressBytes);
    if (!WriteOwnMacAddress(request.adapter, request.buffer)) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

void SetMulticastList(SetRequest& request) {
    constexpr ULONG kLargest = kMulticastCapacity * kMacAddressBytes;
    // Only whole addresses that fit the array pass: 18 bytes are 3 addresses, 20 bytes are
    // refused. A length of 0 passes too and empties the list, which is why the copy below is
    // guarded.
    if (request.length % kMacAddressBytes != 0 || request.length > kLargest) {
        request.Fail(NDIS_STATUS_BUFFER_TOO_SHORT, kMacAddressBytes);
        return;
    }
    ReceiveState& receive = request.adapter.receive;
    request.size = request.length;
    receive.multicast_count = request.length / kMacAddressBytes;
    if (request.length != 0) {
        NdisMoveMemory(receive.multicast_list, request.buffer, request.length);
    }
    // With either bit set the new list is only kept in the adapter and the card is left alone.
    if ((receive.packet_filter & (NDIS_PACKET_TYPE_ALL_MULTICAST | NDIS_PACKET_TYPE_PROMISCUOUS)) ==
        0) {
        WriteMulticastList(request.adapter);
    }
}

// Served even after surprise removal: D0 is how the card comes back.
void SetPower(SetRequest& request) {
    if (!request.AtLeast(4)) {
        return;
    }
    AdapterContext& adapter = request.adapter;
    // Clearing card_gone lets MiniportSetInformation accept the other OIDs again; while the flag
    // is set, this OID alone gets through.
    if (request.Dword() == NdisDeviceStateD0) {
        adapter.card_gone = 0;
        RestartMac(adapter);
        return;
    }
    // Reached for every value other than D0, as the state is not checked further.
    DisableMac(adapter);
    InitializeCard(adapter);
    StopTimer(adapter);
}

}  // namespace

// True means that the OID belongs to this group, not that the set worked; the outcome is in
// request.status. On false MiniportSetInformation goes on to the wireless and then the private
// handler.
bool ApplyGeneralSet(SetRequest& request) {
    switch (request.oid) {
        case OID_GEN_CURRENT_PACKET_FILTER:
            SetPacketFilter(request);
            return true;
        case OID_GEN_CURRENT_LOOKAHEAD:
            SetLookahead(request);
            return true;
        case OID_GEN_PROTOCOL_OPTIONS:
            // Accepted without looking at the value.
            return true;
        case OID_GEN_MACHINE_NAME:
            SetMachineName(request);
            return true;
        case OID_802_3_CURRENT_ADDRESS:
            SetCurrentAddress(request);
            return true;
        case OID_802_3_MULTICAST_LIST:
            SetMulticastList(request);
            return true;
        case OID_PNP_SET_POWER:
            SetPower(request);
            return true;
        default:
            return false;
    }
}

}  // namespace hvxwnds
