#pragma once

// One simulated machine as hvwsim runs it. The platform's pieces join here as they arrive (the
// card, the air, the NDIS host, processes); each keeps its own state, the machine only owns them.

#include "sim/scheduler.h"
#include "win32/registry.h"

namespace hvw::hvwsim {

struct Machine {
    sim::Scheduler scheduler;
    win32::Registry registry;
};

// What any Windows XP machine has before our software is installed.
void AddDefaultRegistry(win32::Registry& registry);

inline constexpr std::string_view kComputerNameKey =
    R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\ComputerName\ComputerName)";

}  // namespace hvw::hvwsim
