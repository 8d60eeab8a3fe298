#pragma once

// The adapter of a machine description: installed as Windows would install it, then brought up
// by the NDIS host with the driver loaded.

#include <ostream>
#include <string>

#include "machine.h"
#include "machine_description.h"

namespace hvw::hvwsim {

// Plugs the card in and writes what the installation leaves in the adapter's key; answers the
// key's path.
std::string InstallAdapter(Machine& machine, const MachineDescription& description);

// Loads the driver and initialises the adapter; false when either failed. Says what happened.
bool BootAdapter(Machine& machine, const MachineDescription& description, std::ostream& out);

}  // namespace hvw::hvwsim
