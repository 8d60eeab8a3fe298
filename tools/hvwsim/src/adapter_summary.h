#pragma once

// What the driver made of the adapter, in a few lines a person can read at the end of a run.

#include <ostream>

#include "machine/machine.h"

namespace hvw::hvwsim {

void PrintAdapterSummary(const machine::Machine& machine, const machine::Station& station,
                         std::ostream& out);

}  // namespace hvw::hvwsim
