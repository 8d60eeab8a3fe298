#include <string>

#include "family_installers.h"
#include "ndis/machine_adapter.h"

namespace hvw::machine {

// An INF's AddReg lines without a type flag write text, and that is how the class installer
// leaves every value here; NDIS turns the texts into the numbers the driver asks for.
InstalledAdapter Install9x(win32::Registry& registry, const InstallRequest& request) {
    const std::string key =
        ndis::NetworkAdapterKey(request.version, request.driver->image.Name, request.instance);
    registry.PutString(key, "DriverDesc", request.driver->device_description);
    if (const std::string id = MatchingDeviceId(*request.card); !id.empty()) {
        registry.PutString(key, "MatchingDeviceId", id);
    }
    registry.PutString(key, "BusType", std::to_string(static_cast<unsigned>(request.card->bus)));
    registry.PutString(key, "RunningWin9X", "1");
    registry.PutString(key, kAdapterMarker, "1");
    return {key, key.substr(key.rfind('\\') + 1)};
}

}  // namespace hvw::machine
