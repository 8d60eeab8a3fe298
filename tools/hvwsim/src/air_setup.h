#pragma once

// The air of a machine description: the pcap monitor first, so it sees every frame, then the
// access points and IBSS peers with their timed departures. Says what it put there.

#include <filesystem>
#include <optional>
#include <ostream>

#include "machine/machine.h"
#include "machine_description.h"

namespace hvw::hvwsim {

// False when the pcap file cannot be written.
bool SetUpAir(machine::Machine& machine, const MachineDescription& description,
              const std::optional<std::filesystem::path>& pcap, std::ostream& out,
              std::ostream& err);

}  // namespace hvw::hvwsim
