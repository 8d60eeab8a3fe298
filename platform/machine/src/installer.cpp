#include "machine/installer.h"

#include "ndis/machine_adapter.h"

namespace hvw::machine {

// The installation writes the bus the adapter sits on, and on Windows 9x the flag that has the
// driver register with its virtual device.
std::string InstallAdapter(win32::Registry& registry, const InstallRequest& request) {
    const std::string key =
        ndis::NetworkAdapterKey(request.version, request.driver->image.Name, request.instance);
    registry.PutString(key, "BusType", std::to_string(static_cast<unsigned>(request.card->bus)));
    if (win32::IsWindows9x(request.version)) {
        registry.PutString(key, "RunningWin9X", "1");
    }
    return key;
}

}  // namespace hvw::machine
