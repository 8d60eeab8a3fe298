#pragma once

// A machine with one station for driving HVXWNDS through the NDIS host: clock, registry, card,
// host, the driver loaded, and the adapter's parameters key ready for values. A thin layer over
// the machine composition, with short names for what the tests reach into.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hvxwnds/adapter_context.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/pool_tags.h"
#include "machine/machine.h"

namespace hvxwnds::testing {

// Card profiles for each way the adapter sits on the bus.
hvw::card::CardProfile BridgeProfile();        // PCI, access mode 1
hvw::card::CardProfile MemoryMappedProfile();  // PCI, access mode 2
hvw::card::CardProfile IsaProfile();           // access mode 0
hvw::card::CardProfile PcmciaProfile();        // access mode 0
// The bridged card with a controller of that generation (1 or 2).
hvw::card::CardProfile OfGeneration(std::uint16_t generation);
// A test name for a profile by how the card sits on the bus: "IoPorts", "Bridge" or "Memory".
std::string AttachmentName(const ::testing::TestParamInfo<hvw::card::CardProfile>& info);

class TestMachine {
  public:
    explicit TestMachine(
        hvw::card::CardProfile profile = BridgeProfile(),
        hvw::win32::WindowsVersion family = hvw::win32::WindowsVersion::kWindowsXp);

    // Loads the driver; false when DriverEntry failed.
    bool Load();
    // Loads the driver when needed, then adds and initialises the adapter.
    NDIS_STATUS Start();
    void Halt();

    void SetString(const std::string& name, const std::string& text);
    void SetDword(const std::string& name, DWORD value);

    AdapterContext& Adapter() const;
    // Runs `call` on the adapter's context as one of its handlers would.
    void Run(const std::function<void(AdapterContext&)>& call);
    // The driver record, read in the driver's context.
    DriverRecord DriverState();
    // Entries with this error code, as (values) lists.
    std::vector<std::vector<ULONG>> ErrorValues(NDIS_ERROR_CODE code) const;
    // Verifier complaints, as texts.
    std::vector<std::string> Violations() const;
    bool NothingLeaked() const;

    hvw::machine::Machine machine;
    hvw::machine::Station& station;
    hvw::sim::Scheduler& scheduler;
    hvw::win32::Registry& registry;
    hvw::card::MacController& card;
    hvw::ndis::NdisHost& host;
    hvw::ndis::AdapterDescription& description;  // changes take effect at Start
    NDIS_HANDLE& adapter;
    const std::string& key;
};

// A test run against a started adapter in each card profile given; the adapter is halted and
// the verifier consulted at the end.
class StartedAdapterTest : public ::testing::TestWithParam<hvw::card::CardProfile> {
  protected:
    void SetUp() override { ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS); }
    void TearDown() override {
        machine.card.Faults() = {};
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty());
    }

    TestMachine machine{GetParam()};
};

// A test against a started adapter on the default card, halted at the end with the verifier
// consulted.
class StartedMachineTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS); }
    void TearDown() override {
        machine.card.Faults() = {};
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty()) << machine.Violations().front();
    }
    // How many commands the card has logged so far.
    std::size_t Commands() const { return machine.card.Inspect().CommandLog().size(); }

    TestMachine machine;
};

}  // namespace hvxwnds::testing
