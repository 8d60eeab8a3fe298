#include "test_machine.h"

namespace hvxwnds::testing {

using hvw::card::CardBus;
using hvw::card::CardProfile;

CardProfile BridgeProfile() {
    return CardProfile{};
}

CardProfile MemoryMappedProfile() {
    CardProfile profile;
    profile.pci_vendor_id = 0x1638;
    profile.pci_device_id = 0x3872;
    return profile;
}

CardProfile IsaProfile() {
    CardProfile profile;
    profile.bus = CardBus::kIsa;
    profile.io_base = 0x300;
    return profile;
}

CardProfile PcmciaProfile() {
    CardProfile profile;
    profile.bus = CardBus::kPcmcia;
    profile.io_base = 0x340;
    return profile;
}

hvw::bus::Placement PlacementOf(const CardProfile& profile) {
    hvw::bus::BusKind kind = hvw::bus::BusKind::kPci;
    if (profile.bus == CardBus::kIsa) {
        kind = hvw::bus::BusKind::kIsa;
    } else if (profile.bus == CardBus::kPcmcia) {
        kind = hvw::bus::BusKind::kPcCard;
    }
    return {kind, profile.io_base, profile.memory_base, profile.interrupt_line};
}

DWORD BusTypeOf(const CardProfile& profile) {
    return static_cast<DWORD>(profile.bus);
}

TestMachine::TestMachine(CardProfile profile, hvw::win32::WindowsVersion family)
    : card(scheduler, profile),
      host(scheduler, registry, bus, family),
      key(hvw::ndis::NetworkAdapterKey(family, "HVXWNDS", 0)) {
    host.RequireWipeOnFree(kAdapterTag);
    host.RequireWipeOnFree(kKeyCacheTag);
    description.slot = bus.Attach(card.BusDevice(), PlacementOf(profile));
    description.registry_key = key;
    registry.PutDword(key, "BusType", BusTypeOf(profile));
}

bool TestMachine::Load() {
    loaded = host.LoadMiniport(kDriverImage) == NDIS_STATUS_SUCCESS;
    return loaded;
}

NDIS_STATUS TestMachine::Start() {
    if (!loaded && !Load()) {
        return NDIS_STATUS_FAILURE;
    }
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    adapter = host.AddAdapter(description, &status);
    return status;
}

void TestMachine::Halt() {
    host.HaltAdapter(adapter);
}

void TestMachine::SetString(const std::string& name, const std::string& text) {
    registry.PutString(key, name, text);
}

void TestMachine::SetDword(const std::string& name, DWORD value) {
    registry.PutDword(key, name, value);
}

AdapterContext& TestMachine::Adapter() const {
    return *static_cast<AdapterContext*>(host.AdapterContext(adapter));
}

void TestMachine::Run(const std::function<void(AdapterContext&)>& call) {
    host.RunAsHandler(adapter, [&] { call(Adapter()); });
}

DriverRecord TestMachine::DriverState() {
    DriverRecord record{};
    host.RunInDriver([&] { record = Driver(); });
    return record;
}

std::vector<std::vector<ULONG>> TestMachine::ErrorValues(NDIS_ERROR_CODE code) const {
    std::vector<std::vector<ULONG>> values;
    for (const hvw::ndis::ErrorLogEntry& entry : host.ErrorLog()) {
        if (entry.code == code) {
            values.push_back(entry.values);
        }
    }
    return values;
}

std::vector<std::string> TestMachine::Violations() const {
    std::vector<std::string> texts;
    for (const hvw::ndis::Violation& violation : host.Violations()) {
        texts.push_back(violation.what);
    }
    return texts;
}

bool TestMachine::NothingLeaked() const {
    return host.LiveAllocations().empty();
}

}  // namespace hvxwnds::testing
