#include <string>

#include "family_installers.h"
#include "ndis/machine_adapter.h"

namespace hvw::machine {
namespace {

constexpr std::string_view kNetworkCards =
    R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\NetworkCards\)";

}  // namespace

// NT 4 installs network cards with a setup script rather than AddReg lines; the script stores
// numbers as DWORDs. The marker stays text, since the applet reads it as a number in text.
InstalledAdapter InstallNt4(win32::Registry& registry, const InstallRequest& request) {
    const std::string card_number = std::to_string(request.instance + 1);
    const std::string service = request.driver->image.Name + card_number;
    const std::string card_key = std::string(kNetworkCards) + card_number;
    registry.PutString(card_key, "ServiceName", service);
    registry.PutString(card_key, "Title",
                       "[" + card_number + "] " + request.driver->device_description);
    const std::string key =
        ndis::NetworkAdapterKey(request.version, request.driver->image.Name, request.instance);
    registry.PutDword(key, "BusType", static_cast<DWORD>(request.card->bus));
    registry.PutString(key, kAdapterMarker, "1");
    return {key, service};
}

}  // namespace hvw::machine
