// The driver reads its parameters through NDIS from the adapter's key, which anyone with access
// to the registry can write: whatever values of whatever type stand under the names of its
// parameter tables, on every Windows family, the adapter must initialise or fail and then halt
// with the verifier finding nothing and nothing left allocated or held.
//
// Input: one byte choosing the Windows release and the card, then values as (name index, type,
// length, data) until the bytes run out.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hvxwnds/driver_package.h"
#include "hvxwnds/parameters.h"
#include "machine/machine.h"
#include "verifier_abort.h"

namespace {

using hvw::fuzzing::Complain;

using hvw::win32::WindowsVersion;

constexpr WindowsVersion kReleases[] = {WindowsVersion::kWindows95,   WindowsVersion::kWindows98,
                                        WindowsVersion::kWindowsMe,   WindowsVersion::kWindowsNt4,
                                        WindowsVersion::kWindows2000, WindowsVersion::kWindowsXp};

// The ways the card sits on the bus: bridged, memory-mapped, ISA, PC Card.
hvw::card::CardProfile CardOf(unsigned choice) {
    hvw::card::CardProfile card;
    switch (choice % 4) {
        case 1:
            card.pci_device_id = 0x3872;
            break;
        case 2:
            card.bus = hvw::card::CardBus::kIsa;
            card.io_base = 0x300;
            break;
        case 3:
            card.bus = hvw::card::CardBus::kPcmcia;
            card.io_base = 0x340;
            break;
        default:
            break;
    }
    return card;
}

std::string Narrow(const NDIS_STRING& name) {
    std::string text;
    for (USHORT i = 0; i < name.Length / 2; ++i) {
        text += static_cast<char>(name.Buffer[i]);
    }
    return text;
}

// Every name the driver asks NDIS for.
std::vector<std::string> ParameterNames() {
    std::vector<std::string> names{"NetworkAddress"};
    for (const hvxwnds::ParameterEntry* table :
         {hvxwnds::kBusTable, hvxwnds::kResourceTable, hvxwnds::kStationTable}) {
        for (UINT row = 0; row < hvxwnds::CountParameterRows(table); ++row) {
            names.push_back(Narrow(table[row].name));
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::vector<std::string> kNames = ParameterNames();
    hvw::machine::Machine machine(kReleases[data[0] % 6], hvxwnds::DriverPackage());
    hvw::machine::Station& station = machine.AddStation(CardOf(data[0] / 6));
    for (std::size_t at = 1; at + 3 <= size;) {
        const std::string& name = kNames[data[at] % kNames.size()];
        const DWORD type = data[at + 1];
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        const std::uint8_t* bytes = data + at + 3;
        machine.Registry().PutValue(station.key, {name, type, {bytes, bytes + length}});
        at += 3 + length;
    }
    if (machine.LoadDriver() != NDIS_STATUS_SUCCESS) {
        Complain(machine, "the driver did not load");
    }
    if (machine.BootStation(station) == NDIS_STATUS_SUCCESS) {
        machine.Scheduler().Advance(1'500'000);
        machine.Host().HaltAdapter(station.adapter);
    }
    if (!machine.Host().Violations().empty()) {
        Complain(machine, "the verifier complained");
    }
    if (!machine.Host().LiveAllocations().empty() ||
        !machine.Host().HeldResources(station.adapter).empty()) {
        Complain(machine, "the adapter kept memory or resources");
    }
    return 0;
}
