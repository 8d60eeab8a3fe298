// Query answers of the 802.11 OIDs, behind the firmware-level gate.

#include "hvxwnds/bssid_list.h"
#include "hvxwnds/parameters.h"
#include "ndis/ndis.h"
#include "record_ids.h"
#include "request_handlers.h"

namespace hvxwnds {
namespace {

// Values of station.AuthentAlg. Any other value counts as automatic in AuthenticationMode.
constexpr USHORT kAuthentAlgOpen = 1;
constexpr USHORT kAuthentAlgShared = 2;

void AnswerBssid(QueryRequest& request) {
    // Without a connection the card is not asked, and the caller gets a not-ready status in place
    // of an old address.
    if (request.adapter.link.media_state != kMediaConnected) {
        request.Fail(NDIS_STATUS_ADAPTER_NOT_READY, 4);
        return;
    }
    if (!ReadRecordData(request.adapter, RID_CURRENT_BSSID, request.scratch, kMacAddressBytes / 2,
                        true)) {
        request.Fail(NDIS_STATUS_FAILURE, kMacAddressBytes);
        return;
    }
    request.Answer(request.scratch, kMacAddressBytes);
}

void AnswerSsid(QueryRequest& request) {
    if (!request.InPlace(NDIS_802_11_SSID_SIZE)) {
        return;
    }
    // This is the configured name, not one read back from the card.
    const CountedText& ssid = request.adapter.station.desired_ssid;
    const USHORT stored = NarrowTextLength(ssid);
    const ULONG length = stored < NDIS_802_11_SSID_MAX ? stored : NDIS_802_11_SSID_MAX;
    // Clears the whole structure first, because the buffer still holds the caller's input and a
    // short name fills only part of the text field.
    NdisZeroMemory(request.buffer, NDIS_802_11_SSID_SIZE);
    StoreLe32(request.buffer + NDIS_802_11_SSID_LENGTH_OFFSET, length);
    if (length != 0) {
        NdisMoveMemory(request.buffer + NDIS_802_11_SSID_BYTES_OFFSET, ssid.text, length);
    }
}

// Maps 0 to ad hoc and 1 to infrastructure. Any other stored type is answered as unknown and does
// not fail the query.
ULONG InfrastructureMode(UCHAR network_type) {
    switch (network_type) {
        case 0:
            return Ndis802_11IBSS;
        case 1:
            return Ndis802_11Infrastructure;
        default:
            return Ndis802_11AutoUnknown;
    }
}

// Automatic authentication answers the mode the card is using now.
ULONG AuthenticationMode(AdapterContext& adapter) {
    // With WEP off the mode is open, whatever algorithm is configured.
    if (adapter.station.WepReq == 0 || adapter.station.AuthentAlg == kAuthentAlgOpen) {
        return Ndis802_11AuthModeOpen;
    }
    if (adapter.station.AuthentAlg == kAuthentAlgShared) {
        return Ndis802_11AuthModeShared;
    }
    // Only the automatic setting gets here. The card's record numbers the modes from 0 (0 open, 1
    // shared), while the setting uses 1 and 2, so the two must not be compared directly.
    UCHAR data[2];
    if (!ReadRecordData(adapter, RID_AUTH_STATE, data, 1, false)) {
        // A failed read is not an error to the caller: the answer falls back to the automatic
        // mode.
        return Ndis802_11AuthModeAutoSwitch;
    }
    switch (LoadLe16(data)) {
        case 0:
            return Ndis802_11AuthModeOpen;
        case 1:
            return Ndis802_11AuthModeShared;
        default:
            return Ndis802_11AuthModeAutoSwitch;
    }
}

ULONG WepStatus(const AdapterContext& adapter) {
    // The order matters: a card without WEP reports that first, then a disabled setting, and only
    // then does the presence of the key count.
    if (!adapter.card.wep_capable) {
        return Ndis802_11WEPNotSupported;
    }
    if (adapter.station.WepReq == 0) {
        return Ndis802_11WEPDisabled;
    }
    // The remainder keeps the index inside the slot array: with four slots, an index of 5 looks at
    // slot 1.
    const UINT slot = adapter.keys.default_key_index % kKeySlotCount;
    return adapter.keys.key_slots[slot].present ? Ndis802_11WEPEnabled : Ndis802_11WEPKeyAbsent;
}

// While a requested scan is pending the radio is away from the network: the last value stands.
void AnswerRssi(QueryRequest& request) {
    if (request.adapter.link.scan_pending != 0) {
        request.Answer32(static_cast<ULONG>(request.adapter.requests.last_rssi));
        return;
    }
    UCHAR data[4];
    if (!ReadRecordData(request.adapter, RID_DBM_QUALITY, data, 2, false)) {
        request.Fail(NDIS_STATUS_FAILURE, 4);
        return;
    }
    // Going through SHORT keeps the sign when the value is widened: 0xFFC4 is -60 and is answered
    // as 0xFFFFFFC4, not 65476. The stored value is replaced only after a good read, so a failure
    // leaves the earlier one for use during a scan.
    request.adapter.requests.last_rssi = static_cast<SHORT>(LoadLe16(data + 2));
    request.Answer32(static_cast<ULONG>(request.adapter.requests.last_rssi));
}

void AnswerSupportedRates(QueryRequest& request) {
    constexpr UCHAR kRates[] = {2, 4, 11, 22};  // 500 kbit/s units of mask bits 0x1 .. 0x8
    if (!request.InPlace(8)) {
        return;
    }
    // The eight entries are cleared first, so the places after the last supported rate read as
    // zero.
    NdisZeroMemory(request.buffer, 8);
    UINT next = 0;
    for (UINT bit = 0; bit < 4; ++bit) {
        if (request.adapter.station.SupportedRates & (1U << bit)) {
            // Rates are packed to the front, without gaps for missing bits: a mask of 0xB gives 2,
            // 4, 22 and then zeros.
            request.buffer[next++] = kRates[bit];
        }
    }
}

void AnswerConfiguration(QueryRequest& request) {
    if (!request.InPlace(NDIS_802_11_CONFIGURATION_SIZE)) {
        return;
    }
    const StationParameters& station = request.adapter.station;
    UCHAR* out = request.buffer;
    // Fields not stored below, such as the contents of the frequency-hopping part after its
    // length, stay zero.
    NdisZeroMemory(out, NDIS_802_11_CONFIGURATION_SIZE);
    StoreLe32(out + NDIS_802_11_CONFIGURATION_LENGTH_OFFSET, NDIS_802_11_CONFIGURATION_SIZE);
    StoreLe32(out + NDIS_802_11_CONFIGURATION_BEACON_PERIOD_OFFSET, station.BeaconPeriod);
    StoreLe32(out + NDIS_802_11_CONFIGURATION_ATIM_WINDOW_OFFSET, station.ATIMWindow);
    // The channel number is converted, since the structure carries a frequency in kHz.
    StoreLe32(out + NDIS_802_11_CONFIGURATION_DS_CONFIG_OFFSET,
              ChannelFrequencyKhz(station.DSChannel));
    StoreLe32(out + NDIS_802_11_CONFIGURATION_FH_OFFSET, NDIS_802_11_CONFIGURATION_FH_SIZE);
}

// A list that does not fit is refused by the size rule.
void AnswerBssidList(QueryRequest& request) {
    ULONG size = 0;
    // The size is known only once the list has been worked out, so InPlace comes after the writing
    // here, unlike in the other handlers. The writer gets the buffer length as its bound.
    WriteBssidList(request.adapter, request.buffer, request.length, &size);
    request.InPlace(size);
}

// Must be kept in step with AnswerWireless: an OID missing here never reaches its case there. The
// set-only OIDs are listed too, so a query for one of them is refused here and is not passed on to
// the set handler.
bool IsWireless(ULONG oid) {
    switch (oid) {
        case OID_802_11_BSSID:
        case OID_802_11_SSID:
        case OID_802_11_INFRASTRUCTURE_MODE:
        case OID_802_11_AUTHENTICATION_MODE:
        case OID_802_11_WEP_STATUS:
        case OID_802_11_NETWORK_TYPE_IN_USE:
        case OID_802_11_RSSI:
        case OID_802_11_SUPPORTED_RATES:
        case OID_802_11_CONFIGURATION:
        case OID_802_11_BSSID_LIST:
        case OID_802_11_ADD_WEP:
        case OID_802_11_REMOVE_WEP:
        case OID_802_11_DISASSOCIATE:
        case OID_802_11_BSSID_LIST_SCAN:
        case OID_802_11_RELOAD_DEFAULTS:
            return true;
        default:
            return false;
    }
}

void AnswerWireless(QueryRequest& request) {
    AdapterContext& adapter = request.adapter;
    switch (request.oid) {
        case OID_802_11_BSSID:
            AnswerBssid(request);
            break;
        case OID_802_11_SSID:
            AnswerSsid(request);
            break;
        case OID_802_11_INFRASTRUCTURE_MODE:
            request.Answer32(InfrastructureMode(adapter.station.NetworkType));
            break;
        case OID_802_11_AUTHENTICATION_MODE:
            request.Answer32(AuthenticationMode(adapter));
            break;
        case OID_802_11_WEP_STATUS:
            request.Answer32(WepStatus(adapter));
            break;
        case OID_802_11_NETWORK_TYPE_IN_USE:
            // A fixed answer; neither the card nor the settings are consulted.
            request.Answer32(Ndis802_11DS);
            break;
        case OID_802_11_RSSI:
            AnswerRssi(request);
            break;
        case OID_802_11_SUPPORTED_RATES:
            AnswerSupportedRates(request);
            break;
        case OID_802_11_CONFIGURATION:
            AnswerConfiguration(request);
            break;
        case OID_802_11_BSSID_LIST:
            AnswerBssidList(request);
            break;
        default:  // the set-only ones
            request.Fail(NDIS_STATUS_NOT_SUPPORTED, 4);
            break;
    }
}

}  // namespace

bool AnswerWirelessQuery(QueryRequest& request) {
    if (!IsWireless(request.oid)) {
        return false;
    }
    // Checked only after the OID is known to belong here. Returning true with a failure ends the
    // search, so an unsupported wireless OID reaches neither the private group nor the set
    // handler.
    if (!WirelessSupported(request.adapter)) {
        request.Fail(NDIS_STATUS_NOT_SUPPORTED, 4);
        return true;
    }
    AnswerWireless(request);
    return true;
}

}  // namespace hvxwnds
