#include "adapter_setup.h"

#include <cstdio>

#include "hvxwnds/miniport.h"
#include "hvxwnds/pool_tags.h"

namespace hvw::hvwsim {
namespace {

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

bus::Placement PlacementOf(const card::CardProfile& profile) {
    bus::BusKind kind = bus::BusKind::kPci;
    if (profile.bus == card::CardBus::kIsa) {
        kind = bus::BusKind::kIsa;
    } else if (profile.bus == card::CardBus::kPcmcia) {
        kind = bus::BusKind::kPcCard;
    }
    return {kind, profile.io_base, profile.memory_base, profile.interrupt_line};
}

std::string Placement(const card::CardProfile& profile) {
    switch (profile.Attachment()) {
        case card::CardAttachment::kBridge:
            return "bridged, ports 0x" + Hex(profile.io_base, 4) + ", attribute memory 0x" +
                   Hex(profile.memory_base, 8);
        case card::CardAttachment::kMemoryMapped:
            return "registers at 0x" + Hex(profile.memory_base, 8);
        case card::CardAttachment::kIoPorts:
            break;
    }
    return "ports 0x" + Hex(profile.io_base, 4);
}

}  // namespace

// The installation writes the bus the adapter sits on, and on Windows 9x the flag that has the
// driver register with its virtual device.
std::string InstallAdapter(Machine& machine, const MachineDescription& description) {
    machine.card = std::make_unique<card::MacController>(machine.scheduler, description.card);
    machine.slot = machine.bus.Attach(machine.card->BusDevice(), PlacementOf(description.card));
    const std::string key =
        ndis::NetworkAdapterKey(description.family, hvxwnds::kDriverImage.Name, 0);
    machine.registry.PutString(key, "BusType",
                               std::to_string(static_cast<unsigned>(description.card.bus)));
    if (win32::IsWindows9x(description.family)) {
        machine.registry.PutString(key, "RunningWin9X", "1");
    }
    return key;
}

bool BootAdapter(Machine& machine, const MachineDescription& description, std::ostream& out) {
    const card::CardProfile& profile = machine.card->Profile();
    out << "adapter: " << BusName(profile.bus) << " " << Hex(profile.pci_vendor_id, 4) << ":"
        << Hex(profile.pci_device_id, 4) << ", " << Placement(profile) << ", interrupt "
        << unsigned{profile.interrupt_line} << "\n";
    machine.host = std::make_unique<ndis::NdisHost>(machine.scheduler, machine.registry,
                                                    machine.bus, description.family);
    machine.host->RequireWipeOnFree(hvxwnds::kAdapterTag);
    machine.host->RequireWipeOnFree(hvxwnds::kKeyCacheTag);
    const NTSTATUS loaded = machine.host->LoadMiniport(hvxwnds::kDriverImage);
    if (loaded != NDIS_STATUS_SUCCESS) {
        out << "driver: " << hvxwnds::kDriverImage.Name << " failed to load (status 0x"
            << Hex(loaded, 8) << ")\n";
        return false;
    }
    out << "driver: " << hvxwnds::kDriverImage.Name << " registered as NDIS 5."
        << unsigned{machine.host->RegisteredMinorVersion()} << " miniport\n";
    ndis::AdapterDescription adapter;
    adapter.slot = machine.slot;
    adapter.registry_key =
        ndis::NetworkAdapterKey(description.family, hvxwnds::kDriverImage.Name, 0);
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    machine.adapter = machine.host->AddAdapter(adapter, &status);
    if (status != NDIS_STATUS_SUCCESS) {
        out << "adapter: initialisation failed (status 0x" << Hex(status, 8) << ")\n";
        return false;
    }
    out << "adapter: initialised at " << machine.scheduler.Now() << " us\n";
    return true;
}

}  // namespace hvw::hvwsim
