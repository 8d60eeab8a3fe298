/*
 * Handles two plug-and-play events: a surprise removal marks a card that is not on PCI as gone,
 * and a change of power profile switches power saving.
 */
#include <cstring>

#include "hvxwnds/miniport.h"
#include "hvxwnds/station_config.h"

namespace hvxwnds {
namespace {

constexpr USHORT kPowerSaveOnBattery = 3;
constexpr USHORT kFirstLevelWithPowerProfiles = 7;
constexpr ULONG kOnBattery = 2;
constexpr ULONG kOnMains = 1;

}  // namespace

void PnPEventNotify(NDIS_MINIPORT_CONTEXT context, NDIS_DEVICE_PNP_EVENT event, void* information,
                    ULONG information_length) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    switch (event) {
        case NdisDevicePnPEventSurpriseRemoved:
            if (adapter.card.BusType != NdisInterfacePci) {
                adapter.card_gone = 1;
            }
            break;
        case NdisDevicePnPEventPowerProfileChanged: {
            ULONG profile = 0;
            // The profile matters only with PSMode 3, firmware level 7 or later and a buffer that
            // holds a whole ULONG.
            if (adapter.station.PSMode != kPowerSaveOnBattery ||
                adapter.card.station_firmware_level < kFirstLevelWithPowerProfiles ||
                !information || information_length < sizeof profile) {
                break;
            }
            // The untyped pointer promises no alignment, hence the byte copy.
            std::memcpy(&profile, information, sizeof profile);
            SetPowerSave(adapter, profile == NdisPowerProfileBattery ? kOnBattery : kOnMains);
            break;
        }
        default:
            break;
    }
}

}  // namespace hvxwnds
