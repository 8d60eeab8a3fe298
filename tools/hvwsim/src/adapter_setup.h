#pragma once

// The stations of a machine description: installed as Windows would install them, then brought
// up by the NDIS host with the driver loaded.

#include <ostream>

#include "machine/machine.h"
#include "station_label.h"

namespace hvw::hvwsim {

// Loads the driver when it is not loaded yet and initialises the station's adapter; false when
// either failed. Says what happened.
bool BootStation(machine::Machine& machine, machine::Station& station, const StationLabel& label,
                 std::ostream& out);

}  // namespace hvw::hvwsim
