#pragma once

// How hvwsim's output names the station a line is about: as before on a machine with one
// station, "adapter N" on a machine with several; and which error-log entries each shows.

#include <string>
#include <vector>

#include "machine/machine.h"
#include "ndis/host_records.h"

namespace hvw::hvwsim {

struct StationLabel {
    std::string adapter;  // "adapter" or "adapter 2": starts the station's adapter lines
    std::string prefix;   // "" or "adapter 2 ": in front of its other lines
    std::string section;  // "" or " adapter 2": behind a dump's header name
};

StationLabel LabelOf(const machine::Machine& machine, const machine::Station& station);

// With one station every entry is its own; with several, those its adapter wrote.
std::vector<ndis::ErrorLogEntry> EntriesOf(const machine::Machine& machine,
                                           const machine::Station& station);
// Entries of no station's adapter (the driver's own); none on a machine with one station.
std::vector<ndis::ErrorLogEntry> DriverEntries(const machine::Machine& machine);

}  // namespace hvw::hvwsim
