#pragma once

// Installs an adapter instance as its Windows family's setup would from the driver's INF: the
// keys and values the driver, its interface library and its applet look for.

#include <string>

#include "card/card_profile.h"
#include "machine/driver_package.h"
#include "win32/registry.h"
#include "win32/windows_version.h"

namespace hvw::machine {

struct InstallRequest {
    win32::WindowsVersion version = win32::WindowsVersion::kWindowsXp;
    const DriverPackage* driver = nullptr;
    const card::CardProfile* card = nullptr;
    unsigned instance = 0;  // 0 for the first adapter
};

struct InstalledAdapter {
    std::string key;   // full path of the key NDIS reads the adapter's parameters from
    std::string name;  // what NDIS names the adapter after its "\DEVICE\" prefix
    // 2000 and XP: the device's id, its key under System\CurrentControlSet\Enum; else empty.
    std::string device_instance_id{};
};

InstalledAdapter InstallAdapter(win32::Registry& registry, const InstallRequest& request);

}  // namespace hvw::machine
