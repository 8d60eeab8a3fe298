/*
 * Prints a short state report for one station by combining what the card shows with what the
 * driver holds in its adapter context. The context is reached through the NDIS host with the
 * station's adapter handle, and a station without either prints nothing. Numeric states are
 * printed beside a name, so a value without a name of its own can still be read. The error log
 * entries follow the summary lines.
 */
#include "adapter_summary.h"

#include <cstring>

#include "dumps.h"
#include "hvxwnds/adapter_context.h"

namespace hvw::hvwsim {
namespace {

const char* PortTypeName(ULONG port_type) {
    switch (port_type) {
        case 0:
            return "IBSS by the firmware";
        case 1:
            return "infrastructure";
        case 3:
            return "pseudo-IBSS";
        case 4:
            return "IBSS by the driver";
        default:
            return "unknown";
    }
}

const char* LinkStateName(USHORT link_state) {
    switch (link_state) {
        case hvxwnds::LINK_STATE_NONE:
            return "none";
        case hvxwnds::LINK_STATE_CONNECTED:
            return "connected";
        case hvxwnds::LINK_STATE_SEARCHING:
            return "searching";
        case hvxwnds::LINK_STATE_NOT_CONNECTED:
            return "not connected";
        case hvxwnds::LINK_STATE_NO_INTERRUPTS:
            return "no interrupts";
        default:
            return "other";
    }
}

std::string FirmwareName(const hvxwnds::AdapterContext& adapter) {
    const char* text = reinterpret_cast<const char*>(adapter.card.firmware_id_text);
    // The length is bounded by the field, so a text that fills it without a terminator is still
    // read correctly.
    return std::string(text, strnlen(text, sizeof adapter.card.firmware_id_text));
}

}  // namespace

void PrintAdapterSummary(const machine::Machine& machine, const machine::Station& station,
                         const StationLabel& label, std::ostream& out) {
    // A handle of 0 means the station has no adapter to report on.
    if (station.adapter == 0) {
        return;
    }
    const auto* adapter =
        static_cast<const hvxwnds::AdapterContext*>(machine.Host().AdapterContext(station.adapter));
    if (!adapter) {
        return;
    }
    // Whether the port is enabled is asked of the card itself, while port type and link state come
    // from the driver's context, so the line can show the two sides disagreeing.
    out << label.adapter << ": " << (station.card.Inspect().PortEnabled() ? "up" : "port disabled")
        << ", port type " << adapter->station.port_type << " ("
        << PortTypeName(adapter->station.port_type) << "), link state " << adapter->link.LinkState
        << " (" << LinkStateName(adapter->link.LinkState) << ")\n";
    out << label.prefix << "firmware: \"" << FirmwareName(*adapter) << "\", primary level "
        << adapter->card.primary_firmware_level << ", station level "
        << adapter->card.station_firmware_level << ", WEP "
        << (adapter->card.wep_capable ? "yes" : "no") << '\n';
    const std::vector<std::string> entries = ErrorLogLines(EntriesOf(machine, station));
    // An empty log gets a line of its own, so a reader can tell it from a report that stopped
    // early; the loop below then has nothing to print.
    if (entries.empty()) {
        out << label.prefix << "error log: empty\n";
    }
    for (const std::string& entry : entries) {
        out << label.prefix << "error log: " << entry << '\n';
    }
}

}  // namespace hvw::hvwsim
