#pragma once

// What the driver made of the adapter, in a few lines a person can read at the end of a run.

#include <ostream>

#include "machine/machine.h"
#include "station_label.h"

namespace hvw::hvwsim {

void PrintAdapterSummary(const machine::Machine& machine, const machine::Station& station,
                         const StationLabel& label, std::ostream& out);

}  // namespace hvw::hvwsim
