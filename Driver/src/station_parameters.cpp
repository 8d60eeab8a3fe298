/*
 * Reads the station settings through a parameter table, then derives the WEP, port type and IBSS
 * rate values from them. The table has to succeed first, because each derived value is computed
 * from its fields. The key text work area is loaded last.
 */
#include "hvxwnds/parameters.h"
#include "hvxwnds/stored_keys.h"

namespace hvxwnds {
namespace {

// The override is taken only when it is exactly one MAC address long; otherwise the field keeps
// its earlier contents.
void ReadNetworkAddressOverride(AdapterContext& adapter, NDIS_HANDLE configuration) {
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    void* address = nullptr;
    UINT length = 0;
    NdisReadNetworkAddress(&status, &address, &length, configuration);
    if (status == NDIS_STATUS_SUCCESS && length == kMacAddressBytes) {
        NdisMoveMemory(adapter.station.override_mac_address, address, kMacAddressBytes);
    }
}

// The argument is the shifted form stored in wep_flags, not the raw setting: WEPFactor 2 becomes
// 0x40 and gives 50 frames per IV.
ULONG IvChangeLimit(UCHAR wep_flags) {
    switch (wep_flags) {
        case 0x20:
            return 10;
        case 0x40:
            return 50;
        case 0x60:
            return 100;
        default:
            return 1;
    }
}

}  // namespace

// A fixed rate of 0 means that no rate was forced. TxRate 4 sets both rates to 11, while 8 sets
// the fixed rate to 22 and leaves the basic rate at its default 22.
void DeriveIbssRates(AdapterContext& adapter) {
    adapter.ibss.ibss_fixed_rate = 0;
    adapter.ibss.ibss_default_basic_rate = 22;
    if (!adapter.station.IBSSInDriver) {
        return;
    }
    switch (adapter.station.TxRate) {
        case 8:
            adapter.ibss.ibss_fixed_rate = 22;
            break;
        case 4:
            adapter.ibss.ibss_fixed_rate = adapter.ibss.ibss_default_basic_rate = 11;
            break;
        case 1:
            adapter.ibss.ibss_fixed_rate = adapter.ibss.ibss_default_basic_rate = 2;
            break;
        case 2:
        case 3:
            adapter.ibss.ibss_fixed_rate = adapter.ibss.ibss_default_basic_rate = 4;
            break;
        default:
            break;
    }
}

ULONG PortTypeOf(AdapterContext& adapter) {
    switch (adapter.station.NetworkType) {
        case 0:
            return adapter.station.IBSSInDriver ? 4 : 0;
        case 1:
            return 1;
        default:
            // Writes the fallback back into the setting, so later readers see 3 too.
            adapter.station.NetworkType = 3;
            return 3;
    }
}

NDIS_STATUS ReadStationParameters(AdapterContext& adapter) {
    const NDIS_STATUS table = ReadParameterTable(
        adapter.adapter_handle, adapter.configuration_handle, adapter, kStationTable);
    if (table != NDIS_STATUS_SUCCESS) {
        return table;
    }
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    NDIS_HANDLE configuration = 0;
    // A failed open skips only the address override; the derivations still run, and the failure is
    // what the caller gets.
    NdisOpenConfiguration(&status, &configuration, adapter.configuration_handle);
    if (status == NDIS_STATUS_SUCCESS) {
        ReadNetworkAddressOverride(adapter, configuration);
        NdisCloseConfiguration(configuration);
    }

    adapter.keys.exclude_unencrypted = adapter.station.WepReq != 0 ? 1 : 0;
    adapter.keys.wep_flags = static_cast<UCHAR>((adapter.station.WEPFactor & 3) << 5);
    adapter.transmit.iv_change_limit = IvChangeLimit(adapter.keys.wep_flags);
    adapter.keys.key_length = adapter.station.WepReq == 6 ? 13 : 5;
    adapter.station.port_type = PortTypeOf(adapter);
    DeriveIbssRates(adapter);
    adapter.keys.default_key_index = static_cast<UCHAR>(adapter.station.DefaultKeyId - 1);
    LoadKeyTextWorkArea(adapter);
    return status;
}

}  // namespace hvxwnds
