#pragma once

// One simulated machine as hvwsim runs it. The platform's pieces join here as they arrive (the
// card, the air, the NDIS host, processes); each keeps its own state, the machine only owns them.

#include <memory>

#include "bus/bus.h"
#include "card/mac_controller.h"
#include "ndis/host.h"
#include "sim/scheduler.h"
#include "win32/registry.h"

namespace hvw::hvwsim {

// Declared in the order they must come up; they go down in the reverse order, the host before
// the card it drives.
struct Machine {
    sim::Scheduler scheduler;
    win32::Registry registry;
    std::unique_ptr<card::MacController> card;  // when a machine description names an adapter
    bus::Bus bus;
    bus::SlotId slot = 0;
    std::unique_ptr<ndis::NdisHost> host;
    NDIS_HANDLE adapter = 0;
};

// What any Windows XP machine has before our software is installed.
void AddDefaultRegistry(win32::Registry& registry);

inline constexpr std::string_view kComputerNameKey =
    R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\ComputerName\ComputerName)";

}  // namespace hvw::hvwsim
