/*
 * Brings one station up and reports each step as a line of text. The adapter's identity and
 * resources come from the card profile and are printed before anything is tried, so they appear
 * even when the start fails. The driver is loaded first if the machine lacks it, then the station
 * is booted. The first failing step prints its status and ends the work.
 */
#include "adapter_setup.h"

#include <cstdio>
#include <string>

namespace hvw::hvwsim {
namespace {

// The digit count is a minimum, filled with zeros: 0x300 with 4 digits gives "0300", and a wider
// value is not cut. A 32-bit value needs at most 8 digits here, so the buffer is large enough.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

const char* BusName(card::CardBus bus) {
    switch (bus) {
        case card::CardBus::kIsa:
            return "ISA";
        case card::CardBus::kPcmcia:
            return "PCMCIA";
        case card::CardBus::kPci:
            break;
    }
    return "PCI";
}

// The bus, and on PCI the identity the card answers with there ("PCI 1638:1100"); ISA and
// PC Card adapters have none.
std::string Identity(const card::CardProfile& profile) {
    if (profile.bus != card::CardBus::kPci) {
        return BusName(profile.bus);
    }
    return std::string(BusName(profile.bus)) + " " + Hex(profile.pci_vendor_id, 4) + ":" +
           Hex(profile.pci_device_id, 4);
}

std::string Placement(const card::CardProfile& profile) {
    switch (profile.Attachment()) {
        case card::CardAttachment::kBridge:
            // A bridged card is reached through two windows, so both the port base and the memory
            // base are shown; the other attachments show one.
            return "bridged, ports 0x" + Hex(profile.io_base, 4) + ", attribute memory 0x" +
                   Hex(profile.memory_base, 8);
        case card::CardAttachment::kMemoryMapped:
            return "registers at 0x" + Hex(profile.memory_base, 8);
        case card::CardAttachment::kIoPorts:
            break;
    }
    return "ports 0x" + Hex(profile.io_base, 4);
}

bool LoadDriver(machine::Machine& machine, std::ostream& out) {
    const char* name = machine.Driver().image.Name;
    const NTSTATUS loaded = machine.LoadDriver();
    if (loaded != NDIS_STATUS_SUCCESS) {
        out << "driver: " << name << " failed to load (status 0x" << Hex(loaded, 8) << ")\n";
        return false;
    }
    out << "driver: " << name << " registered as NDIS 5."
        << unsigned{machine.Host().RegisteredMinorVersion()} << " miniport\n";
    return true;
}

}  // namespace

bool BootStation(machine::Machine& machine, machine::Station& station, const StationLabel& label,
                 std::ostream& out) {
    const card::CardProfile& profile = station.card.Profile();
    out << label.adapter << ": " << Identity(profile) << ", " << Placement(profile)
        << ", interrupt " << unsigned{profile.interrupt_line} << "\n";
    // The driver belongs to the machine, not the station: once it is loaded, later stations skip
    // this step and go straight to their own initialisation.
    if (!machine.DriverLoaded() && !LoadDriver(machine, out)) {
        return false;
    }
    const NDIS_STATUS status = machine.BootStation(station);
    if (status != NDIS_STATUS_SUCCESS) {
        out << label.adapter << ": initialisation failed (status 0x" << Hex(status, 8) << ")\n";
        return false;
    }
    out << label.adapter << ": initialised at " << machine.Scheduler().Now() << " us\n";
    return true;
}

}  // namespace hvw::hvwsim
