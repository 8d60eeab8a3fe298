#pragma once

// The installation of one adapter instance in each Windows family's own form.

#include <string>

#include "machine/installer.h"

namespace hvw::machine {

// Windows 95, 98 and ME: the adapter's subkey of the network class under Services\Class, which
// also names the adapter.
InstalledAdapter Install9x(win32::Registry& registry, const InstallRequest& request);
// NT 4: a NetworkCards entry and the adapter's own service with its Parameters key; the service
// names the adapter.
InstalledAdapter InstallNt4(win32::Registry& registry, const InstallRequest& request);
// 2000 and XP: the adapter's subkey of the network class under Control\Class; its instance GUID
// names the adapter.
InstalledAdapter InstallNt5(win32::Registry& registry, const InstallRequest& request);

// The value by which the driver interface library and the applet recognise our adapters.
inline constexpr std::string_view kAdapterMarker = "HVXWIOC";

// The hardware id the device installer matched the INF with; empty off PCI, where the card has
// no identity of its own on the bus.
std::string MatchingDeviceId(const card::CardProfile& card);

}  // namespace hvw::machine
