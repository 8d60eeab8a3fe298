/*
 * Chooses the installation form by release, testing for the 9x family first and NT 4 next, so that
 * what remains gets the 2000 and XP form.
 */
#include "machine/installer.h"

#include <cstdio>

#include "family_installers.h"

namespace hvw::machine {

std::string MatchingDeviceId(const card::CardProfile& card) {
    if (card.bus != card::CardBus::kPci) {
        return {};
    }
    char id[32];
    // Vendor 0x1638 and device 0x1100 give pci\ven_1638&dev_1100, in lower case.
    std::snprintf(id, sizeof id, "pci\\ven_%04x&dev_%04x", card.pci_vendor_id, card.pci_device_id);
    return id;
}

InstalledAdapter InstallAdapter(win32::Registry& registry, const InstallRequest& request) {
    if (win32::IsWindows9x(request.version)) {
        return Install9x(registry, request);
    }
    if (request.version == win32::WindowsVersion::kWindowsNt4) {
        return InstallNt4(registry, request);
    }
    return InstallNt5(registry, request);
}

}  // namespace hvw::machine
