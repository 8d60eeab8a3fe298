#pragma once

// hvwsim as a utility of the machine: HVXWIOC loaded by name into the machine owner's process,
// its exports found by name, the adapters it finds listed (--adapters) and requests sent to the
// first of them (--ioctl), one open and close for each.

#include <ostream>
#include <vector>

#include "ioctl_option.h"
#include "machine/machine.h"

namespace hvw::hvwsim {

// One line per adapter MacGetNamesEx finds with the all flag: name, description, registry path.
void ListAdapters(machine::Machine& machine, std::ostream& out);
// Each request in order, with MacIoctl's answer, the bytes returned and those bytes.
void SendIoctls(machine::Machine& machine, const std::vector<IoctlSpec>& ioctls, std::ostream& out);

}  // namespace hvw::hvwsim
