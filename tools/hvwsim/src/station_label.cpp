/*
 * Decides how a station is named in the output and which error-log entries belong to it. All of it
 * turns on whether the machine has more than one station. With several, entries are matched by
 * adapter handle, and those that match no station are left for the driver.
 */
#include "station_label.h"

#include <algorithm>

namespace hvw::hvwsim {
namespace {

bool SeveralStations(const machine::Machine& machine) {
    return machine.Stations().size() > 1;
}

bool OfAnyStation(const machine::Machine& machine, NDIS_HANDLE handle) {
    return std::any_of(machine.Stations().begin(), machine.Stations().end(),
                       [handle](const auto& station) {
                           // A zero handle means no adapter; without this test an entry logged
                           // with handle 0 would match a station that is down.
                           return station->adapter != 0 && station->adapter == handle;
                       });
}

}  // namespace

StationLabel LabelOf(const machine::Machine& machine, const machine::Station& station) {
    if (!SeveralStations(machine)) {
        return {"adapter", "", ""};
    }
    // Instances count from 0 and names from 1: instance 1 becomes "adapter 2".
    const std::string name = "adapter " + std::to_string(station.instance + 1);
    return {name, name + " ", " " + name};
}

std::vector<ndis::ErrorLogEntry> EntriesOf(const machine::Machine& machine,
                                           const machine::Station& station) {
    std::vector<ndis::ErrorLogEntry> entries;
    for (const ndis::ErrorLogEntry& entry : machine.Host().ErrorLog()) {
        if (!SeveralStations(machine) ||
            (station.adapter != 0 && entry.handle == station.adapter)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

std::vector<ndis::ErrorLogEntry> DriverEntries(const machine::Machine& machine) {
    std::vector<ndis::ErrorLogEntry> entries;
    // EntriesOf already gives a lone station the whole log, so returning entries here too would
    // show them twice.
    if (!SeveralStations(machine)) {
        return entries;
    }
    for (const ndis::ErrorLogEntry& entry : machine.Host().ErrorLog()) {
        if (!OfAnyStation(machine, entry.handle)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

}  // namespace hvw::hvwsim
