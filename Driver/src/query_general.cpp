// Query answers of the general, 802.3 and power-management OIDs, and the supported-OID list.

#include "hvxwnds/parameters.h"
#include "hvxwnds/restart.h"
#include "ndis/ndis.h"
#include "private_requests.h"
#include "request_handlers.h"

namespace hvxwnds {
namespace {

// The order matters only at the tail: AnswerSupportedList drops the wireless OIDs by shortening
// the count, so they must stay last and together. The list is wider than what AnswerGeneralQuery
// handles, as the OID_MAC and OID_802_11 entries are not answered by it.
constexpr ULONG kSupportedOids[] = {
    OID_GEN_SUPPORTED_LIST,
    OID_GEN_HARDWARE_STATUS,
    OID_GEN_MEDIA_SUPPORTED,
    OID_GEN_MEDIA_IN_USE,
    OID_GEN_MAXIMUM_LOOKAHEAD,
    OID_GEN_MAXIMUM_FRAME_SIZE,
    OID_GEN_LINK_SPEED,
    OID_GEN_TRANSMIT_BUFFER_SPACE,
    OID_GEN_RECEIVE_BUFFER_SPACE,
    OID_GEN_TRANSMIT_BLOCK_SIZE,
    OID_GEN_RECEIVE_BLOCK_SIZE,
    OID_GEN_VENDOR_ID,
    OID_GEN_VENDOR_DESCRIPTION,
    OID_GEN_CURRENT_PACKET_FILTER,
    OID_GEN_CURRENT_LOOKAHEAD,
    OID_GEN_DRIVER_VERSION,
    OID_GEN_MAXIMUM_TOTAL_SIZE,
    OID_GEN_PROTOCOL_OPTIONS,
    OID_GEN_MAC_OPTIONS,
    OID_GEN_MEDIA_CONNECT_STATUS,
    OID_GEN_MAXIMUM_SEND_PACKETS,
    OID_GEN_VENDOR_DRIVER_VERSION,
    OID_GEN_SUPPORTED_GUIDS,
    OID_GEN_MEDIA_CAPABILITIES,
    OID_GEN_PHYSICAL_MEDIUM,
    OID_GEN_MACHINE_NAME,
    OID_GEN_XMIT_OK,
    OID_GEN_RCV_OK,
    OID_GEN_XMIT_ERROR,
    OID_GEN_RCV_ERROR,
    OID_GEN_RCV_NO_BUFFER,
    OID_802_3_PERMANENT_ADDRESS,
    OID_802_3_CURRENT_ADDRESS,
    OID_802_3_MULTICAST_LIST,
    OID_802_3_MAXIMUM_LIST_SIZE,
    OID_802_3_MAC_OPTIONS,
    OID_802_3_RCV_ERROR_ALIGNMENT,
    OID_802_3_XMIT_ONE_COLLISION,
    OID_802_3_XMIT_MORE_COLLISIONS,
    OID_PNP_SET_POWER,
    OID_PNP_QUERY_POWER,
    OID_PNP_CAPABILITIES,
    OID_MAC_RID,
    OID_MAC_RID_GET,
    OID_MAC_RID_SET,
    OID_MAC_PDA,
    OID_MAC_PDA_GET,
    OID_MAC_PDA_SET,
    OID_MAC_COMMAND,
    OID_MAC_AUX_ENABLE,
    OID_MAC_AUX_DISABLE,
    OID_MAC_AUX_GET,
    OID_MAC_BLOCK_PROTOCOLS,
    OID_MAC_UNBLOCK_PROTOCOLS,
    OID_MAC_INTERFACE_VERSION,
    OID_MAC_AUX_WRITE,
    OID_MAC_FLASH_WRITE,
    OID_MAC_TALLIES_GET,
    OID_MAC_REGISTER_SNAPSHOT,
    OID_MAC_MIB,
    OID_MAC_MIB_GET,
    OID_MAC_MIB_SET,
    OID_MAC_NETWORK_TYPE,
    OID_MAC_NETWORK_TYPE_GET,
    OID_MAC_NETWORK_TYPE_SET,
    OID_MAC_CURRENT_BSSID,
    OID_MAC_FIRMWARE_VERSION,
    OID_MAC_FIRMWARE_IDENTITY,
    OID_MAC_REINITIALIZE,
    OID_MAC_LINK_STATE,
    OID_MAC_ENCAPSULATION,
    OID_MAC_ENCAPSULATION_GET,
    OID_MAC_ENCAPSULATION_SET,
    OID_MAC_WEP_MODE,
    OID_MAC_WEP_MODE_GET,
    OID_MAC_WEP_MODE_SET,
    OID_MAC_TX_RATE,
    OID_MAC_TX_RATE_GET,
    OID_MAC_TX_RATE_SET,
    OID_MAC_LINK_QUALITY,
    OID_MAC_SIGNAL_LEVEL,
    OID_MAC_DRIVER_DATE_GET,
    OID_MAC_CHANNEL_MASK_GET,
    OID_MAC_RADIO_GET,
    OID_MAC_RADIO_SET,
    OID_MAC_SERIAL_NUMBER_GET,
    OID_MAC_ENCRYPTION_SEEN_GET,
    OID_MAC_ECHO,
    OID_MAC_PING,
    // The wireless OIDs, left out below station firmware level 7.
    OID_802_11_BSSID,
    OID_802_11_SSID,
    OID_802_11_NETWORK_TYPE_IN_USE,
    OID_802_11_RSSI,
    OID_802_11_BSSID_LIST,
    OID_802_11_BSSID_LIST_SCAN,
    OID_802_11_INFRASTRUCTURE_MODE,
    OID_802_11_SUPPORTED_RATES,
    OID_802_11_CONFIGURATION,
    OID_802_11_ADD_WEP,
    OID_802_11_WEP_STATUS,
    OID_802_11_REMOVE_WEP,
    OID_802_11_DISASSOCIATE,
    OID_802_11_AUTHENTICATION_MODE,
    OID_802_11_RELOAD_DEFAULTS,
};
constexpr ULONG kSupportedOidCount = sizeof kSupportedOids / sizeof kSupportedOids[0];
// Must equal the number of OID_802_11 entries at the tail. The assertion below checks only the
// total, so swapping a wireless entry for another kind would go unnoticed.
constexpr ULONG kWirelessOidCount = 15;
static_assert(kSupportedOidCount == 104);

// The Ethernet payload without its header, reported both as lookahead and as frame size.
constexpr ULONG kMaximumLookahead = 1500;
constexpr ULONG kBufferSpace = 8192;
// 1500 bytes of payload plus the 14-byte Ethernet header.
constexpr ULONG kBlockSize = 1514;
constexpr ULONG kMaximumSendPackets = 3;
constexpr ULONG kVendorDriverVersion = 0x00012000;
// These flags are promises to NDIS that the data paths must keep: among them that receives are
// indicated one at a time, that data transfers do not pend, and that NDIS itself has to loop
// packets back.
constexpr ULONG kMacOptions = NDIS_MAC_OPTION_COPY_LOOKAHEAD_DATA |
                              NDIS_MAC_OPTION_RECEIVE_SERIALIZED |
                              NDIS_MAC_OPTION_TRANSFERS_NOT_PEND | NDIS_MAC_OPTION_NO_LOOPBACK;

void AnswerSupportedList(QueryRequest& request) {
    // All 104 OIDs take 416 bytes; without the 15 wireless ones, 89 take 356.
    const ULONG count = WirelessSupported(request.adapter) ? kSupportedOidCount
                                                           : kSupportedOidCount - kWirelessOidCount;
    // The loop writes straight into the caller's buffer, so it may run only once InPlace has
    // accepted the full size.
    if (!request.InPlace(4 * count)) {
        return;
    }
    for (ULONG i = 0; i < count; ++i) {
        StoreLe32(request.buffer + 4 * i, kSupportedOids[i]);
    }
}

// In 100 bit/s units, from the fastest rate the mask allows.
ULONG LinkSpeed(ULONG tx_rate) {
    // The tests run from fast to slow and the first match wins, so a mask with several rates
    // reports the highest: 110000 units are 11 Mbit/s. A mask with none of the three bits, 0
    // included, reports 1 Mbit/s.
    if (tx_rate & TX_RATE_11M) {
        return 110000;
    }
    if (tx_rate & TX_RATE_5_5M) {
        return 55000;
    }
    if (tx_rate & TX_RATE_2M) {
        return 20000;
    }
    return 10000;
}

void AnswerVendorId(QueryRequest& request) {
    // The first three bytes of a MAC address identify its manufacturer, and NDIS expects them
    // followed by one more byte, here 0. An address starting 02:11:22 answers 02 11 22 00.
    NdisMoveMemory(request.scratch, request.adapter.card.permanent_mac_address, 3);
    request.scratch[3] = 0;
    request.Answer(request.scratch, 4);
}

void AnswerText(QueryRequest& request, const CountedText& text) {
    const USHORT length = NarrowTextLength(text);
    // One byte more than the text for the terminating zero: 8 characters need 9 bytes, and an
    // empty text still answers 1.
    if (!request.InPlace(length + 1U)) {
        return;
    }
    // An empty text may have a null pointer, as FreeParameterTexts leaves it, so there is no copy
    // in that case.
    if (length != 0) {
        NdisMoveMemory(request.buffer, text.text, length);
    }
    request.buffer[length] = 0;
}

void AnswerDriverVersion(QueryRequest& request) {
    const DriverRecord& driver = Driver();
    // The major version goes in the high byte and the minor in the low one: 5 and 1 give 0x0501.
    request.Answer16(
        static_cast<USHORT>(driver.ndis_major_version << 8 | (driver.ndis_minor_version & 0xFF)));
}

ULONG Tally(const QueryRequest& request, UINT entry) {
    // entry is used directly as an array index, so it has to be one of the TALLY_ constants.
    return request.adapter.link.tally_sums[entry];
}

void AnswerMulticastList(QueryRequest& request) {
    // The count is capped at the capacity, so the answer never reads beyond the stored list. Three
    // addresses answer 18 bytes.
    const ULONG count = request.adapter.receive.multicast_count < kMulticastCapacity
                            ? request.adapter.receive.multicast_count
                            : kMulticastCapacity;
    request.Answer(request.adapter.receive.multicast_list, count * kMacAddressBytes);
}

// The length is checked before the MAC is stopped: a refused query changes nothing.
void AnswerQueryPower(QueryRequest& request) {
    if (request.length < 4) {
        // Reports the four bytes the answer needs and returns before the hardware is touched.
        request.size = 4;
        return;
    }
    // NDIS sends this query to ask whether the device is ready for a coming power state. Answering
    // it therefore has an effect: the MAC and the timer are stopped before the reply goes out.
    DisableMac(request.adapter);
    StopTimer(request.adapter);
    request.Answer32(request.dword_value);
}

bool AnswerGeneral(QueryRequest& request) {
    AdapterContext& adapter = request.adapter;
    // The return value says whether the OID belongs to this group, not whether the query
    // succeeded. A buffer that is too small or an unsupported request still returns true, so no
    // later group tries it.
    switch (request.oid) {
        case OID_GEN_SUPPORTED_LIST:
            AnswerSupportedList(request);
            return true;
        case OID_GEN_HARDWARE_STATUS:
            request.Answer32(NdisHardwareStatusReady);
            return true;
        case OID_GEN_MEDIA_SUPPORTED:
        case OID_GEN_MEDIA_IN_USE:
            request.Answer32(NdisMedium802_3);
            return true;
        case OID_GEN_MAXIMUM_LOOKAHEAD:
        case OID_GEN_MAXIMUM_FRAME_SIZE:
            request.Answer32(kMaximumLookahead);
            return true;
        case OID_GEN_LINK_SPEED:
            // Derived from the configured rate mask, not from the rate of recent frames.
            request.Answer32(LinkSpeed(adapter.station.TxRate));
            return true;
        case OID_GEN_TRANSMIT_BUFFER_SPACE:
        case OID_GEN_RECEIVE_BUFFER_SPACE:
            request.Answer32(kBufferSpace);
            return true;
        case OID_GEN_TRANSMIT_BLOCK_SIZE:
        case OID_GEN_RECEIVE_BLOCK_SIZE:
        // The total size counts the header, unlike OID_GEN_MAXIMUM_FRAME_SIZE, and so goes with
        // the block sizes.
        case OID_GEN_MAXIMUM_TOTAL_SIZE:
            request.Answer32(kBlockSize);
            return true;
        case OID_GEN_VENDOR_ID:
            AnswerVendorId(request);
            return true;
        case OID_GEN_VENDOR_DESCRIPTION:
            AnswerText(request, adapter.station.VendorDesc);
            return true;
        case OID_GEN_CURRENT_PACKET_FILTER:
            request.Answer32(adapter.receive.packet_filter);
            return true;
        case OID_GEN_CURRENT_LOOKAHEAD:
            request.Answer32(adapter.receive.current_lookahead);
            return true;
        case OID_GEN_DRIVER_VERSION:
            AnswerDriverVersion(request);
            return true;
        case OID_GEN_MAC_OPTIONS:
            request.Answer32(kMacOptions);
            return true;
        case OID_GEN_MEDIA_CONNECT_STATUS:
            // media_state is passed on unchanged, so its values have to be those NDIS defines for
            // this OID.
            request.Answer32(adapter.link.media_state);
            return true;
        case OID_GEN_MAXIMUM_SEND_PACKETS:
            request.Answer32(kMaximumSendPackets);
            return true;
        case OID_GEN_VENDOR_DRIVER_VERSION:
            request.Answer32(kVendorDriverVersion);
            return true;
        case OID_GEN_SUPPORTED_GUIDS:
            // There are no custom GUIDs to report, so the answer has zero bytes.
            request.size = 0;
            return true;
        case OID_GEN_MEDIA_CAPABILITIES:
            request.Answer32(NDIS_MEDIA_CAP_TRANSMIT | NDIS_MEDIA_CAP_RECEIVE);
            return true;
        case OID_GEN_PHYSICAL_MEDIUM:
            // Uses the same test as AnswerSupportedList, which keeps the reported medium in step
            // with the wireless OIDs listed.
            request.Answer32(WirelessSupported(adapter) ? NdisPhysicalMediumWirelessLan
                                                        : NdisPhysicalMediumUnspecified);
            return true;
        case OID_GEN_MACHINE_NAME:  // only ever set
            request.Fail(NDIS_STATUS_NOT_SUPPORTED, 4);
            return true;
        default:
            return false;
    }
}

bool AnswerStatistics(QueryRequest& request) {
    // The answers come from the sums kept in the link state, without asking the card. Where a
    // figure is spread over an A and a B tally the two are added as ULONG, so the total wraps past
    // 0xFFFFFFFF.
    switch (request.oid) {
        case OID_GEN_XMIT_OK:
            request.Answer32(Tally(request, TALLY_TX_FRAMES_A) + Tally(request, TALLY_TX_FRAMES_B));
            return true;
        case OID_GEN_RCV_OK:
            request.Answer32(Tally(request, TALLY_RX_FRAMES_A) + Tally(request, TALLY_RX_FRAMES_B));
            return true;
        case OID_GEN_XMIT_ERROR:
            request.Answer32(Tally(request, TALLY_TX_ERRORS_A) + Tally(request, TALLY_TX_ERRORS_B));
            return true;
        case OID_GEN_RCV_ERROR:
            request.Answer32(Tally(request, TALLY_RX_ERRORS));
            return true;
        case OID_GEN_RCV_NO_BUFFER:
            request.Answer32(Tally(request, TALLY_RX_NO_BUFFER));
            return true;
        case OID_802_3_XMIT_ONE_COLLISION:
            request.Answer32(Tally(request, TALLY_TX_ONE_RETRY));
            return true;
        case OID_802_3_XMIT_MORE_COLLISIONS:
            request.Answer32(Tally(request, TALLY_TX_MORE_RETRIES));
            return true;
        default:
            return false;
    }
}

bool Answer8023AndPower(QueryRequest& request) {
    AdapterContext& adapter = request.adapter;
    switch (request.oid) {
        case OID_802_3_PERMANENT_ADDRESS:
            request.Answer(adapter.card.permanent_mac_address, kMacAddressBytes);
            return true;
        case OID_802_3_CURRENT_ADDRESS:
            // The address in use is kept apart from the permanent one, so the two queries may
            // differ.
            request.Answer(adapter.station.current_mac_address, kMacAddressBytes);
            return true;
        case OID_802_3_MULTICAST_LIST:
            AnswerMulticastList(request);
            return true;
        case OID_802_3_MAXIMUM_LIST_SIZE:
            request.Answer32(kMulticastCapacity);
            return true;
        case OID_802_3_MAC_OPTIONS:
        case OID_802_3_RCV_ERROR_ALIGNMENT:
            // No MAC options are set, and alignment errors are reported as a constant zero.
            request.Answer32(0);
            return true;
        case OID_PNP_CAPABILITIES:
            if (request.InPlace(NDIS_PNP_CAPABILITIES_SIZE)) {
                // In this structure zero means that no wake-up method is offered from any power
                // state.
                NdisZeroMemory(request.buffer, NDIS_PNP_CAPABILITIES_SIZE);
            }
            return true;
        case OID_PNP_QUERY_POWER:
            AnswerQueryPower(request);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool AnswerGeneralQuery(QueryRequest& request) {
    // The groups share no OID, and the first one that recognises the request ends the chain. False
    // means that none did and nothing was answered, which leaves the request to the caller.
    return AnswerGeneral(request) || AnswerStatistics(request) || Answer8023AndPower(request);
}

}  // namespace hvxwnds
