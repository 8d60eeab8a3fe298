// Sets of the 802.11 OIDs, behind the firmware-level gate.

#include "hvxwnds/commands.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/records.h"
#include "hvxwnds/ssid_records.h"
#include "hvxwnds/station_config.h"
#include "hvxwnds/wep_keys.h"
#include "mac_commands.h"
#include "ndis/ndis.h"
#include "private_requests.h"
#include "record_ids.h"
#include "request_handlers.h"

namespace hvxwnds {
namespace {

constexpr ULONG kShortKey = 5;
constexpr ULONG kLongKey = 13;
// Drops only the top bit, which carries the transmit-key flag. Bits 2 to 30 stay visible to the
// range check: 0x80000002 becomes 2 and passes, 0x80000004 becomes 4 and is refused.
constexpr ULONG kKeyIndexMask = 0x7FFFFFFF;
// Serves both as the upper limit of the index and as the mask for its low two bits, which works
// only because it is one less than a power of two.
constexpr ULONG kLargestKeyIndex = 3;
constexpr ULONG kLargestAtimWindow = 0xFFFF;
constexpr ULONG kShortestBeaconPeriod = 100;
constexpr ULONG kLongestBeaconPeriod = 1000;

// The state changes before NDIS is told, so code that runs during the indication already finds the
// link down. NDIS expects the completion call after a status indication.
void IndicateDisconnect(AdapterContext& adapter) {
    adapter.link.media_state = kMediaDisconnected;
    NdisMIndicateStatus(adapter.adapter_handle, NDIS_STATUS_MEDIA_DISCONNECT, nullptr, 0);
    NdisMIndicateStatusComplete(adapter.adapter_handle);
}

bool SameAsDesired(const AdapterContext& adapter, const UCHAR* ssid, ULONG length) {
    const CountedText& desired = adapter.station.desired_ssid;
    // Lengths are compared first, so the byte comparison never runs over texts of different size,
    // and two empty names match without it.
    return NarrowTextLength(desired) == length &&
           (length == 0 || NdisEqualMemory(desired.text, ssid, length));
}

// Checks the request, drops the present link if the name really changes, then stores the name in
// the adapter and writes it to the card. Asking again for the name already in use while connected
// succeeds and leaves the link up.
void SetSsid(SetRequest& request) {
    AdapterContext& adapter = request.adapter;
    if (!request.AtLeast(NDIS_802_11_SSID_BYTES_OFFSET)) {
        return;
    }
    ULONG length = request.Dword();
    // Tested before the length is added to the offset below; a huge value could otherwise wrap the
    // sum and pass the size check.
    if (length > NDIS_802_11_SSID_MAX) {
        request.Fail(NDIS_STATUS_INVALID_DATA, length);
        return;
    }
    if (!request.AtLeast(NDIS_802_11_SSID_BYTES_OFFSET + length)) {
        return;
    }
    const UCHAR* ssid = request.buffer + NDIS_802_11_SSID_BYTES_OFFSET;
    // A name starting with a zero byte counts as empty: 32 zero bytes give length 0, and size then
    // covers only the bytes before the name.
    if (length != 0 && ssid[0] == 0) {
        length = 0;
    }
    request.size = NDIS_802_11_SSID_BYTES_OFFSET + length;
    const bool connected = adapter.link.media_state == kMediaConnected;
    // This comparison needs the old name, so it has to come before ReplaceText.
    if (connected && SameAsDesired(adapter, ssid, length)) {
        return;
    }
    if (connected) {
        adapter.link.disconnect_countdown = -1;
        // From here on the link is reported as down, even when storing or writing the name fails.
        IndicateDisconnect(adapter);
    }
    const NDIS_STATUS stored =
        ReplaceText(adapter.station.desired_ssid, ssid, static_cast<USHORT>(length));
    if (stored != NDIS_STATUS_SUCCESS) {
        request.Fail(stored);
        return;
    }
    // The desired and the own SSID records get the same text within one call.
    if (!WriteTextWithPortStopped(adapter, {RID_DESIRED_SSID, RID_OWN_SSID}, ssid,
                                  static_cast<USHORT>(length))) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

void SetInfrastructureMode(SetRequest& request) {
    request.size = 4;
    // Short input and a mode out of range share one status, so AtLeast is not used and size is set
    // by hand. The accepted modes are 0, IBSS, and 1, infrastructure.
    if (request.length < 4 || request.Dword() > Ndis802_11Infrastructure) {
        request.Fail(NDIS_STATUS_INVALID_DATA);
        return;
    }
    StationParameters& station = request.adapter.station;
    const UCHAR network_type = static_cast<UCHAR>(request.Dword());
    // The old values are saved because both fields are overwritten before the comparison.
    const ULONG port_type = station.port_type;
    const UCHAR previous = station.NetworkType;
    station.NetworkType = network_type;
    station.port_type = PortTypeOf(request.adapter);
    // The port type is compared too, because the stored one may differ from the newly derived one
    // although the network type is the same. With no change the costly reinitialization is
    // skipped.
    if (station.NetworkType != previous || station.port_type != port_type) {
        request.Fail(ReinitializeAdapter(request.adapter, false));
    }
}

// Acts only when the transmit flag is set, and passes on the low two bits: 0x80000002 selects key
// 2, while a plain 2 changes nothing.
void MakeDefaultKey(AdapterContext& adapter, ULONG key_index) {
    if (key_index & NDIS_802_11_WEP_TRANSMIT_KEY) {
        SetDefaultKeyId(adapter, static_cast<UCHAR>(key_index & kLargestKeyIndex));
    }
}

void AddWep(SetRequest& request) {
    AdapterContext& adapter = request.adapter;
    if (!adapter.card.wep_capable) {
        request.Fail(NDIS_STATUS_NOT_SUPPORTED, 0);
        return;
    }
    if (!request.AtLeast(NDIS_802_11_WEP_KEY_OFFSET)) {
        return;
    }
    const ULONG declared = LoadLe32(request.buffer + NDIS_802_11_WEP_LENGTH_OFFSET);
    const ULONG key_index = LoadLe32(request.buffer + NDIS_802_11_WEP_KEY_INDEX_OFFSET);
    const ULONG key_length = LoadLe32(request.buffer + NDIS_802_11_WEP_KEY_LENGTH_OFFSET);
    // Limiting the length to 5 or 13 comes before it is used in the sum below, so that sum cannot
    // wrap.
    if (key_length != kShortKey && key_length != kLongKey) {
        request.Fail(NDIS_STATUS_INVALID_DATA, 0);
        return;
    }
    if (!request.AtLeast(NDIS_802_11_WEP_KEY_OFFSET + key_length)) {
        return;
    }
    if (key_length > declared || (key_index & kKeyIndexMask) > kLargestKeyIndex) {
        request.Fail(NDIS_STATUS_INVALID_DATA);
        return;
    }
    // The check above has proved the index to be 0 to 3, so the mask removes just the transmit
    // flag.
    const UINT slot = key_index & kLargestKeyIndex;
    const UCHAR* key = request.buffer + NDIS_802_11_WEP_KEY_OFFSET;
    // One length serves all slots: the key added last decides it, and SetWepStatus picks the WEP
    // mode by it.
    adapter.keys.key_length = key_length;
    KeySlot& stored = adapter.keys.key_slots[slot];
    // Cleared first, so that a 5-byte key put over a 13-byte one leaves none of the old bytes
    // behind it.
    NdisZeroMemory(stored.key, sizeof stored.key);
    NdisMoveMemory(stored.key, key, key_length);
    MakeDefaultKey(adapter, key_index);
    SetDefaultKey(adapter, slot, stored.key, key_length);
}

// Reads the value without a size check, so the caller must first make sure of 4 bytes. RemoveWep
// does this on the left of its || test.
bool ValidKeyIndex(SetRequest& request) {
    if ((request.Dword() & kKeyIndexMask) > kLargestKeyIndex) {
        request.Fail(NDIS_STATUS_INVALID_DATA);
        return false;
    }
    return true;
}

void RemoveWep(SetRequest& request) {
    if (!request.AtLeast(4) || !ValidKeyIndex(request)) {
        return;
    }
    const ULONG key_index = request.Dword();
    if (!RemoveKey(request.adapter, key_index & kLargestKeyIndex)) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
    MakeDefaultKey(request.adapter, key_index);
}

// An adapter already disconnected answers ADAPTER_NOT_READY, though everything was done.
void Disassociate(SetRequest& request) {
    AdapterContext& adapter = request.adapter;
    // Both fields are cleared before WriteWepFlags, which is given only the adapter to work from.
    adapter.station.WepReq = 0;
    adapter.keys.exclude_unencrypted = 0;
    RemoveKey(adapter, adapter.keys.default_key_index % kKeySlotCount);
    WriteWepFlags(adapter);
    // With the radio off no disable command is sent, but the link state below is updated all the
    // same.
    if (adapter.station.EnableRadio != 0) {
        USHORT status = 0;
        IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    }
    adapter.link.LinkState = LINK_STATE_DISASSOCIATED;
    // Leaving here keeps a second disconnect from being indicated for a link already reported as
    // down.
    if (adapter.link.media_state == kMediaDisconnected) {
        request.Fail(NDIS_STATUS_ADAPTER_NOT_READY);
        return;
    }
    IndicateDisconnect(adapter);
}

void SetAuthenticationMode(SetRequest& request) {
    struct Mode {
        USHORT authent_alg;
        USHORT record_value;
    };
    // Indexed by the requested mode, so the order must follow the NDIS values 0, 1 and 2. Mode 2,
    // for example, stores 0xFFFF in the adapter and writes 3 to the card.
    constexpr Mode kModes[] = {{1, 1}, {2, 2}, {0xFFFF, 3}};  // open, shared, automatic
    request.size = 4;
    // This test also guards the table index below; a mode added to the limit needs its own row.
    if (request.length < 4 || request.Dword() > Ndis802_11AuthModeAutoSwitch) {
        request.Fail(NDIS_STATUS_INVALID_DATA);
        return;
    }
    const Mode mode = kModes[request.Dword()];
    if (request.adapter.station.AuthentAlg == mode.authent_alg) {
        return;
    }
    request.adapter.station.AuthentAlg = mode.authent_alg;
    if (!WriteWordRecord(request.adapter, RID_AUTHENTICATION, mode.record_value)) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

void SetWepStatus(SetRequest& request) {
    if (!request.AtLeast(4)) {
        return;
    }
    AdapterContext& adapter = request.adapter;
    switch (request.Dword()) {
        case Ndis802_11WEPEnabled:
            adapter.keys.exclude_unencrypted = 1;
            // Any length other than 5 selects the 128-bit mode, not just 13.
            adapter.station.WepReq =
                adapter.keys.key_length == kShortKey ? WEP_MODE_64BIT : WEP_MODE_128BIT;
            break;
        case Ndis802_11WEPDisabled:
            adapter.station.WepReq = WEP_MODE_OFF;
            adapter.keys.exclude_unencrypted = 0;
            break;
        default:
            request.Fail(NDIS_STATUS_INVALID_DATA);
            // Returns before WriteWepFlags, so an unknown value changes neither the adapter nor
            // the card.
            return;
    }
    WriteWepFlags(adapter);
}

void ReloadDefaults(SetRequest& request) {
    if (!request.AtLeast(4)) {
        return;
    }
    if (request.Dword() != Ndis802_11ReloadWEPKeys) {
        request.Fail(NDIS_STATUS_INVALID_DATA);
        return;
    }
    // Cleared so that BuildWepKeys starts with the keys marked as not built. Its result becomes
    // the request's status, success included.
    request.adapter.keys.keys_built = 0;
    request.Fail(BuildWepKeys(request.adapter));
}

// The first failed record write ends the request; what was stored before it stays.
void SetConfiguration(SetRequest& request) {
    if (!request.Exactly(NDIS_802_11_CONFIGURATION_SIZE)) {
        return;
    }
    AdapterContext& adapter = request.adapter;
    const ULONG beacon_period =
        LoadLe32(request.buffer + NDIS_802_11_CONFIGURATION_BEACON_PERIOD_OFFSET);
    const ULONG atim_window =
        LoadLe32(request.buffer + NDIS_802_11_CONFIGURATION_ATIM_WINDOW_OFFSET);
    const ULONG channel =
        ChannelOfFrequency(LoadLe32(request.buffer + NDIS_802_11_CONFIGURATION_DS_CONFIG_OFFSET));
    // All values are checked before the first is stored. Both ends of the beacon range are
    // allowed, so 100 and 1000 pass while 99 and 1001 do not, and the limits make the USHORT casts
    // below lossless.
    if (atim_window > kLargestAtimWindow || beacon_period < kShortestBeaconPeriod ||
        beacon_period > kLongestBeaconPeriod || !ChannelAllowed(adapter, channel)) {
        request.Fail(NDIS_STATUS_INVALID_DATA);
        return;
    }
    adapter.station.ATIMWindow = static_cast<USHORT>(atim_window);
    adapter.station.BeaconPeriod = static_cast<USHORT>(beacon_period);
    adapter.station.DSChannel = channel;
    // The || chain stops at the first failure: if the beacon period is not written, the channel is
    // not sent, although all three values are already in the adapter.
    if (!WriteWordRecord(adapter, RID_ATIM_WINDOW, adapter.station.ATIMWindow) ||
        !WriteWordRecord(adapter, RID_BEACON_PERIOD, adapter.station.BeaconPeriod) ||
        !WriteWordRecord(adapter, RID_OWN_CHANNEL, static_cast<USHORT>(channel))) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

// The scan-pending counter is cleared by the results, or given up by the timer.
void RequestScan(SetRequest& request) {
    constexpr USHORT kAllChannels = 0xFFFF;
    constexpr USHORT kScanRate = 2;
    AdapterContext& adapter = request.adapter;
    // A scan already under way answers this request too, so it succeeds without a second write.
    if (adapter.link.scan_pending != 0) {
        return;
    }
    if (adapter.station.EnableRadio == 0) {
        adapter.link.scan_entry_count = 0;
        request.Fail(NDIS_STATUS_ADAPTER_NOT_READY);
        return;
    }
    // Raised before the write, so that results arriving at once find it set. It is taken back on
    // failure, or the next request would return above without starting a scan.
    adapter.link.scan_pending = 1;
    // The record length counts one word more than the data written here, hence the minus one.
    // Array elements past the first two are zero.
    USHORT words[RID_SCAN_REQUEST_LENGTH - 1] = {kAllChannels, kScanRate};
    if (!WriteWordsRecord(adapter, RID_SCAN_REQUEST, words, RID_SCAN_REQUEST_LENGTH - 1)) {
        adapter.link.scan_pending = 0;
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

bool ApplyWireless(SetRequest& request) {
    switch (request.oid) {
        case OID_802_11_SSID:
            SetSsid(request);
            return true;
        case OID_802_11_INFRASTRUCTURE_MODE:
            SetInfrastructureMode(request);
            return true;
        case OID_802_11_ADD_WEP:
            AddWep(request);
            return true;
        case OID_802_11_REMOVE_WEP:
            RemoveWep(request);
            return true;
        case OID_802_11_DISASSOCIATE:
            Disassociate(request);
            return true;
        case OID_802_11_AUTHENTICATION_MODE:
            SetAuthenticationMode(request);
            return true;
        case OID_802_11_WEP_STATUS:
            SetWepStatus(request);
            return true;
        case OID_802_11_RELOAD_DEFAULTS:
            ReloadDefaults(request);
            return true;
        case OID_802_11_CONFIGURATION:
            SetConfiguration(request);
            return true;
        case OID_802_11_NETWORK_TYPE_IN_USE:
            return true;
        case OID_802_11_BSSID:
            request.Fail(NDIS_STATUS_NOT_SUPPORTED, 0);
            return true;
        case OID_802_11_BSSID_LIST_SCAN:
            RequestScan(request);
            return true;
        default:
            return false;
    }
}

// Must list the same OIDs as ApplyWireless. One that is missing here never reaches its handler;
// one listed only here would be refused as unsupported on some cards and passed on to the private
// handler on others.
bool IsWirelessSet(ULONG oid) {
    switch (oid) {
        case OID_802_11_SSID:
        case OID_802_11_INFRASTRUCTURE_MODE:
        case OID_802_11_ADD_WEP:
        case OID_802_11_REMOVE_WEP:
        case OID_802_11_DISASSOCIATE:
        case OID_802_11_AUTHENTICATION_MODE:
        case OID_802_11_WEP_STATUS:
        case OID_802_11_RELOAD_DEFAULTS:
        case OID_802_11_CONFIGURATION:
        case OID_802_11_NETWORK_TYPE_IN_USE:
        case OID_802_11_BSSID:
        case OID_802_11_BSSID_LIST_SCAN:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ApplyWirelessSet(SetRequest& request) {
    // Foreign OIDs are turned away before the firmware check; otherwise a card without wireless
    // support would answer NOT_SUPPORTED for private requests as well.
    if (!IsWirelessSet(request.oid)) {
        return false;
    }
    if (!WirelessSupported(request.adapter)) {
        request.Fail(NDIS_STATUS_NOT_SUPPORTED, 0);
        return true;
    }
    return ApplyWireless(request);
}

}  // namespace hvxwnds
