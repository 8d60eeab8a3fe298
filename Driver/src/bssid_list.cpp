/*
 * Builds the list of 802.11 networks in NDIS layout from the card's scan table, adding the
 * connected network when the scan did not show it. WriteBssidList first reports the largest size
 * the list may need, then turns each scan entry into a Network and writes it as one fixed-size
 * item. Whether the connected network was seen is judged by comparing SSIDs with the desired one,
 * not by BSSID. The adapter is only read here.
 */
#include "hvxwnds/bssid_list.h"

#include "hvxwnds/parameters.h"
#include "info_frames.h"
#include "little_endian.h"
#include "ndis/ndis.h"
#include "request_handlers.h"

namespace hvxwnds {
namespace {

constexpr USHORT kCapabilityModeBits = CAPABILITY_ESS | CAPABILITY_IBSS;
// Fixed values for the connected network's item, used when no scan entry supplies measured ones.
constexpr ULONG kCurrentNetworkRssi = static_cast<ULONG>(-30);
constexpr ULONG kCurrentNetworkBeaconPeriod = 100;
constexpr UCHAR kCurrentNetworkRates[NDIS_WLAN_BSSID_RATES] = {0x82, 0x84, 0x8B, 0x96};

// One item's values in host order, from either source. The pointers borrow from the scan table,
// the adapter or a constant, so a Network must be written out before those change.
struct Network {
    const UCHAR* bssid;
    const UCHAR* ssid;
    ULONG ssid_length;  // at most 32
    ULONG privacy;
    ULONG rssi;
    ULONG beacon_period;
    ULONG atim_window;
    ULONG channel;
    ULONG infrastructure;
    const UCHAR* rates;
};

void WriteItem(UCHAR* item, const Network& network) {
    // Clearing first leaves zeros after a short SSID and in every field not stored below.
    NdisZeroMemory(item, NDIS_WLAN_BSSID_SIZE);
    StoreLe32(item + NDIS_WLAN_BSSID_LENGTH_OFFSET, NDIS_WLAN_BSSID_SIZE);
    NdisMoveMemory(item + NDIS_WLAN_BSSID_MAC_OFFSET, network.bssid, kMacAddressBytes);
    UCHAR* ssid = item + NDIS_WLAN_BSSID_SSID_OFFSET;
    StoreLe32(ssid + NDIS_802_11_SSID_LENGTH_OFFSET, network.ssid_length);
    if (network.ssid_length != 0) {
        NdisMoveMemory(ssid + NDIS_802_11_SSID_BYTES_OFFSET, network.ssid, network.ssid_length);
    }
    StoreLe32(item + NDIS_WLAN_BSSID_PRIVACY_OFFSET, network.privacy);
    StoreLe32(item + NDIS_WLAN_BSSID_RSSI_OFFSET, network.rssi);
    StoreLe32(item + NDIS_WLAN_BSSID_NETWORK_TYPE_OFFSET, Ndis802_11DS);
    UCHAR* configuration = item + NDIS_WLAN_BSSID_CONFIGURATION_OFFSET;
    StoreLe32(configuration + NDIS_802_11_CONFIGURATION_LENGTH_OFFSET,
              NDIS_802_11_CONFIGURATION_SIZE);
    StoreLe32(configuration + NDIS_802_11_CONFIGURATION_BEACON_PERIOD_OFFSET,
              network.beacon_period);
    StoreLe32(configuration + NDIS_802_11_CONFIGURATION_ATIM_WINDOW_OFFSET, network.atim_window);
    StoreLe32(configuration + NDIS_802_11_CONFIGURATION_DS_CONFIG_OFFSET,
              ChannelFrequencyKhz(network.channel));
    StoreLe32(configuration + NDIS_802_11_CONFIGURATION_FH_OFFSET,
              NDIS_802_11_CONFIGURATION_FH_SIZE);
    StoreLe32(item + NDIS_WLAN_BSSID_INFRASTRUCTURE_OFFSET, network.infrastructure);
    NdisMoveMemory(item + NDIS_WLAN_BSSID_RATES_OFFSET, network.rates, NDIS_WLAN_BSSID_RATES);
}

// The card's 16-bit length is capped at the 32 bytes an entry holds.
Network FromScan(const ScanTableEntry& scanned) {
    const UCHAR* entry = scanned.bytes;
    const USHORT ssid_length = LoadLe16(entry + SCAN_ENTRY_SSID_LENGTH);
    const USHORT capability = LoadLe16(entry + SCAN_ENTRY_CAPABILITY);
    const USHORT channel = LoadLe16(entry + SCAN_ENTRY_CHANNEL);
    // The signal is sign-extended from 16 bits, so 0xFFE2 becomes -30 (0xFFFFFFE2) and not 65506.
    // The mode counts as infrastructure only when ESS is set without IBSS; both bits or neither
    // give IBSS.
    return {entry + SCAN_ENTRY_BSSID,
            entry + SCAN_ENTRY_SSID,
            ssid_length < SCAN_ENTRY_SSID_BYTES ? ssid_length : SCAN_ENTRY_SSID_BYTES,
            (capability & CAPABILITY_PRIVACY) != 0 ? 1U : 0U,
            static_cast<ULONG>(
                static_cast<LONG>(static_cast<SHORT>(LoadLe16(entry + SCAN_ENTRY_SIGNAL)))),
            LoadLe16(entry + SCAN_ENTRY_BEACON_INTERVAL),
            LoadLe16(entry + SCAN_ENTRY_ATIM_WINDOW),
            channel < kLastChannel ? channel : kLastChannel,
            (capability & kCapabilityModeBits) == CAPABILITY_ESS ? Ndis802_11Infrastructure
                                                                 : Ndis802_11IBSS,
            entry + SCAN_ENTRY_RATES};
}

// Capped at the table's size, so that a larger stored count cannot index past scan_table.
ULONG ScanCount(const AdapterContext& adapter) {
    const USHORT count = adapter.link.scan_entry_count;
    return count < kScanTableEntries ? count : kScanTableEntries;
}

// The cap keeps the copy in WriteItem inside the item's SSID field.
USHORT DesiredLength(const AdapterContext& adapter) {
    const USHORT length = NarrowTextLength(adapter.station.desired_ssid);
    return length < NDIS_802_11_SSID_MAX ? length : static_cast<USHORT>(NDIS_802_11_SSID_MAX);
}

bool IsAnyNetwork(const AdapterContext& adapter) {
    const CountedText& ssid = adapter.station.desired_ssid;
    const USHORT length = NarrowTextLength(ssid);
    return length == 0 ||
           (length == 3 && ssid.text[0] == 'A' && ssid.text[1] == 'N' && ssid.text[2] == 'Y');
}

// Lengths are compared first, so a desired "NET" does not match a scanned "NET2", and the byte
// comparison stays within both texts.
bool IsDesired(const AdapterContext& adapter, const Network& network) {
    const USHORT length = DesiredLength(adapter);
    return network.ssid_length == length &&
           (length == 0 ||
            NdisEqualMemory(network.ssid, adapter.station.desired_ssid.text, length));
}

// The name is the desired SSID, which identifies the joined network only when a specific one was
// asked for; WriteBssidList therefore does not use this for "ANY" or an empty name.
Network CurrentNetwork(const AdapterContext& adapter) {
    return {adapter.link.current_bssid,
            adapter.station.desired_ssid.text,
            DesiredLength(adapter),
            1,
            kCurrentNetworkRssi,
            kCurrentNetworkBeaconPeriod,
            0,
            adapter.station.DSChannel,
            adapter.station.NetworkType != 0 ? Ndis802_11Infrastructure : Ndis802_11IBSS,
            kCurrentNetworkRates};
}

}  // namespace

NDIS_STATUS WriteBssidList(const AdapterContext& adapter, UCHAR* buffer, ULONG length,
                           ULONG* size) {
    const ULONG count = ScanCount(adapter);
    const bool connected = adapter.link.media_state == kMediaConnected;
    // Room for the connected network is demanded before it is known whether the scan lists it.
    // With 3 scanned networks and a connection, 4 items must fit, though only 3 may be written.
    const ULONG needed =
        NDIS_802_11_BSSID_LIST_ITEMS_OFFSET + NDIS_WLAN_BSSID_SIZE * (count + (connected ? 1 : 0));
    *size = needed;
    if (!buffer || length < needed) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    // Starting as true suppresses the extra item when any network will do, since there is no
    // specific name to look for or report.
    bool current_listed = IsAnyNetwork(adapter);
    ULONG items = 0;
    for (; items < count; ++items) {
        const Network network = FromScan(adapter.link.scan_table[items]);
        WriteItem(buffer + NDIS_802_11_BSSID_LIST_ITEMS_OFFSET + NDIS_WLAN_BSSID_SIZE * items,
                  network);
        if (connected && IsDesired(adapter, network)) {
            current_listed = true;
        }
    }
    // Here items equals count, so the extra item goes right behind the scanned ones, in the space
    // already counted in needed.
    if (connected && !current_listed) {
        WriteItem(buffer + NDIS_802_11_BSSID_LIST_ITEMS_OFFSET + NDIS_WLAN_BSSID_SIZE * items,
                  CurrentNetwork(adapter));
        ++items;
    }
    // The count is known only now; the size is then lowered from the worst case to what was
    // written.
    StoreLe32(buffer, items);
    *size = NDIS_802_11_BSSID_LIST_ITEMS_OFFSET + NDIS_WLAN_BSSID_SIZE * items;
    return NDIS_STATUS_SUCCESS;
}

}  // namespace hvxwnds
