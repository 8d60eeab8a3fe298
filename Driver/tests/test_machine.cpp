/*
 * Builds the card profiles and the one-station machine that the driver tests run on. The
 * constructor adds a station to the machine and binds short-named references to its parts; Start
 * then loads the driver if needed and boots that station. Registry values and description changes
 * belong before Start, and Run needs an adapter context, so it comes after. Results are read back
 * from the host as copies.
 */
#include "test_machine.h"

#include "hvxwnds/driver_package.h"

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

CardProfile OfGeneration(std::uint16_t generation) {
    CardProfile profile = BridgeProfile();
    profile.mac_identity.major = generation;
    return profile;
}

// googletest needs unique names within a suite, so two profiles with the same attachment cannot
// share one instantiation that uses this.
std::string AttachmentName(const ::testing::TestParamInfo<CardProfile>& info) {
    switch (info.param.Attachment()) {
        case hvw::card::CardAttachment::kIoPorts:
            return "IoPorts";
        case hvw::card::CardAttachment::kBridge:
            return "Bridge";
        default:
            return "Memory";
    }
}

TestMachine::TestMachine(CardProfile profile, hvw::win32::WindowsVersion family)
    : machine(family, DriverPackage()),
      station(machine.AddStation(profile)),
      scheduler(machine.Scheduler()),
      registry(machine.Registry()),
      card(station.card),
      host(machine.Host()),
      description(station.description),
      adapter(station.adapter),
      key(station.key) {}

bool TestMachine::Load() {
    return machine.LoadDriver() == NDIS_STATUS_SUCCESS;
}

NDIS_STATUS TestMachine::Start() {
    // A driver loaded earlier by a test is kept, so Load can be called and checked separately
    // before Start.
    if (!machine.DriverLoaded() && !Load()) {
        return NDIS_STATUS_FAILURE;
    }
    return machine.BootStation(station);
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
    // The context is looked up inside the callback, at the time the handler runs.
    host.RunAsHandler(adapter, [&] { call(Adapter()); });
}

DriverRecord TestMachine::DriverState() {
    DriverRecord record{};
    // Driver() is evaluated within the driver's context and copied out, so the caller holds a
    // snapshot that later driver activity does not change.
    host.RunInDriver([&] { record = Driver(); });
    return record;
}

std::vector<std::vector<ULONG>> TestMachine::ErrorValues(NDIS_ERROR_CODE code) const {
    std::vector<std::vector<ULONG>> values;
    for (const hvw::ndis::ErrorLogEntry& entry : host.ErrorLog()) {
        if (entry.code == code) {
            // One inner list per matching entry, in log order; an empty result means the code was
            // not logged.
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
