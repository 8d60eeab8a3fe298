#include <cstdio>
#include <string>

#include "family_installers.h"
#include "ndis/machine_adapter.h"

namespace hvw::machine {
namespace {

// The network class installer gives every adapter instance a GUID of its own; ours are fixed so
// that runs repeat.
std::string InstanceGuid(unsigned instance) {
    char guid[40];
    std::snprintf(guid, sizeof guid, "{48565732-3431-3041-8000-%012X}", instance);
    return guid;
}

// A PCI card's id names its bus identity; the rest are enumerated by the installer itself.
std::string DeviceInstanceId(const card::CardProfile& card, unsigned instance) {
    char id[64];
    if (card.bus == card::CardBus::kPci) {
        std::snprintf(id, sizeof id, "PCI\\VEN_%04X&DEV_%04X\\3&48565732&0&%02X",
                      card.pci_vendor_id, card.pci_device_id, instance);
    } else {
        std::snprintf(id, sizeof id, "ROOT\\NET\\%04u", instance);
    }
    return id;
}

constexpr std::string_view kEnumKey = R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum\)";
constexpr std::string_view kClassKey = R"(\Control\Class\)";

}  // namespace

// As on Windows 9x the INF's AddReg lines write text; the network class installer adds the
// instance GUID, and the device has its key under Enum naming its driver key.
InstalledAdapter InstallNt5(win32::Registry& registry, const InstallRequest& request) {
    const std::string key =
        ndis::NetworkAdapterKey(request.version, request.driver->image.Name, request.instance);
    registry.PutString(key, "DriverDesc", request.driver->device_description);
    if (const std::string id = MatchingDeviceId(*request.card); !id.empty()) {
        registry.PutString(key, "MatchingDeviceId", id);
    }
    const std::string guid = InstanceGuid(request.instance);
    registry.PutString(key, "NetCfgInstanceId", guid);
    registry.PutString(key, "BusType", std::to_string(static_cast<unsigned>(request.card->bus)));
    registry.PutString(key, kAdapterMarker, "1");
    // The device's own key: how the device installer's calls find the driver key.
    const std::string id = DeviceInstanceId(*request.card, request.instance);
    const std::string device_key = std::string(kEnumKey) + id;
    registry.PutString(device_key, "DeviceDesc", request.driver->device_description);
    registry.PutString(device_key, "Driver", key.substr(key.find(kClassKey) + kClassKey.size()));
    return {key, guid, id};
}

}  // namespace hvw::machine
