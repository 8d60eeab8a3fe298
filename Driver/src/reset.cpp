/*
 * Resets the adapter by restarting the card and then settling its station address. The address
 * read from the card serves only to show that it answers; the current address comes from the
 * override if there is one, else from the permanent address. A caller without an addressing_reset
 * pointer gets a final status at once, while NDIS gets a pending one when the radio is on.
 */
#include "hvxwnds/error_log.h"
#include "hvxwnds/media.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/restart.h"
#include "hvxwnds/station_config.h"

namespace hvxwnds {
namespace {

constexpr LONG kResetTicks = 3;

}  // namespace

NDIS_STATUS MiniportReset(PBOOLEAN addressing_reset, NDIS_MINIPORT_CONTEXT context) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    if (adapter.link.media_state == kMediaConnected) {
        IndicateMediaDisconnect(adapter);
    }
    if (!RestartMac(adapter)) {
        // RestartMac returns FALSE for a disabled radio too, which counts as a successful reset.
        return adapter.station.EnableRadio == 0 ? NDIS_STATUS_SUCCESS
                                                : NDIS_STATUS_ADAPTER_NOT_READY;
    }
    UCHAR address[kMacAddressBytes];
    if (!ReadOwnMacAddress(adapter, address)) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE, 0, 2);
        return NDIS_STATUS_ADAPTER_NOT_READY;
    }
    if (HasOverrideAddress(adapter)) {
        NdisMoveMemory(adapter.station.current_mac_address, adapter.station.override_mac_address,
                       kMacAddressBytes);
        WriteOwnMacAddress(adapter, adapter.station.override_mac_address);
    } else {
        NdisMoveMemory(adapter.station.current_mac_address, adapter.card.permanent_mac_address,
                       kMacAddressBytes);
    }
    if (!addressing_reset) {
        return NDIS_STATUS_SUCCESS;
    }
    *addressing_reset = TRUE;
    if (adapter.station.EnableRadio == 0) {
        return NDIS_STATUS_SUCCESS;
    }
    // Must follow RestartMac, which sets this countdown back to -1.
    adapter.link.reset_countdown = kResetTicks;
    return NDIS_STATUS_PENDING;
}

}  // namespace hvxwnds
