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

}  // namespace

// As on Windows 9x the INF's AddReg lines write text; the network class installer adds the
// instance GUID.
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
    return {key, guid};
}

}  // namespace hvw::machine
