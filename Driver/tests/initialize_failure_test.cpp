/*
 * Starts the driver on simulated cards with one thing broken at a time and checks how
 * initialisation fails, then checks where it finds its resources when NDIS gives none. Each row of
 * the failure table names a card profile, a function that plants the fault, and the expected
 * status and error-log values. One parameterised test runs every row: it builds the machine,
 * plants the fault, calls Start and then looks for anything still held. The two resource tests
 * need Start to succeed and compare the adapter's addresses and interrupt with the card profile.
 */
#include <gtest/gtest.h>

#include "card_identity.h"
#include "mac_commands.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using hvw::card::CardProfile;
using hvw::ndis::ResourceDescriptor;

// Stands after the status in the log values of the configuration failures below, followed by 474
// or 416.
constexpr ULONG kParm = 0x4D524150;

// One row of the table. The arrange function runs on the finished machine just before Start. The
// entries hold one inner list per log entry with this code, in order, so an unexpected second
// entry fails the case as well.
struct FailureCase {
    const char* name;
    CardProfile profile;
    std::function<void(TestMachine&)> arrange;
    NDIS_STATUS status;
    NDIS_ERROR_CODE code;  // 0: no entry expected
    std::vector<std::vector<ULONG>> entries;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class InitialisationFailure : public ::testing::TestWithParam<FailureCase> {};

// Each failure gives its status and error-log entry, and the half-built adapter gives back
// everything it took without touching what it never got.
TEST_P(InitialisationFailure, FailsWithItsEntryAndReleasesEverything) {
    const FailureCase& c = GetParam();
    TestMachine machine(c.profile);
    // Has to come before Start, since the faults and settings act during initialisation.
    c.arrange(machine);
    EXPECT_EQ(machine.Start(), c.status);
    if (c.code != 0) {
        // Compares the full list of entries for this code, not just the latest one.
        EXPECT_EQ(machine.ErrorValues(c.code), c.entries);
    } else {
        EXPECT_TRUE(machine.host.ErrorLog().empty());
    }
    // From here on the checks are the same for every row, however far initialisation got: no
    // context, no held resources, no leak, no violation of the host's rules and no adapter left in
    // the driver's count.
    EXPECT_EQ(machine.host.AdapterContext(machine.adapter), nullptr);
    EXPECT_TRUE(machine.host.HeldResources(machine.adapter).empty());
    EXPECT_TRUE(machine.NothingLeaked());
    // Compared with an empty list instead of calling empty(), so that a failure prints the
    // violations.
    EXPECT_EQ(machine.Violations(), std::vector<std::string>{});
    EXPECT_EQ(machine.DriverState().adapter_count, 0u);
}

// Changes only the first byte of the card information; the rest of the bridge profile stays valid,
// so the identity check alone can make the start fail.
CardProfile WithoutIdentity() {
    CardProfile profile = BridgeProfile();
    profile.card_information[0] = 0x55;
    return profile;
}

// The list is captured by value because the returned function runs long after the table's
// temporaries are gone. It replaces the whole resource list of the machine, so a row must name the
// interrupt too if it wants one.
std::function<void(TestMachine&)> Resources(std::vector<ResourceDescriptor> resources) {
    return [resources](TestMachine& m) { m.description.resources = resources; };
}

ResourceDescriptor Port(ULONG start, ULONG length) {
    return {CmResourceTypePort, 0, start, length, 0, 0};
}
ResourceDescriptor Memory(ULONGLONG start, ULONG length) {
    return {CmResourceTypeMemory, 0, start, length, 0, 0};
}
// An interrupt has no start or length; its line goes into both of the last two fields.
ResourceDescriptor Interrupt(ULONG line) {
    return {CmResourceTypeInterrupt, 0, 0, 0, line, line};
}

// Makes the resource query itself fail, which sends initialisation to the PCI header or the
// registry, depending on the card.
void NoResources(TestMachine& m) {
    m.host.Knobs().fail_resource_query = true;
}

// In the resource rows the first logged value is the length that was offered: 32 ports give {32,
// 6, 0x1800} and a 64-byte window gives {64, 6, 0x80}. The window at address zero is refused
// although its 4096 bytes are enough. Rows with code 0 expect a failure that leaves the log empty.
// The name of each row becomes part of the test name, so names must be unique and use only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, InitialisationFailure,
    ::testing::Values(
        FailureCase{"ContextNotAllocated",
                    BridgeProfile(),
                    [](TestMachine& m) { m.host.Knobs().fail_allocation_tag = kAdapterTag; },
                    NDIS_STATUS_FAILURE,
                    NDIS_ERROR_CODE_OUT_OF_RESOURCES,
                    {{6, 0x300}}},
        FailureCase{"KeyCacheNotAllocated",
                    BridgeProfile(),
                    [](TestMachine& m) { m.host.Knobs().fail_allocation_tag = kKeyCacheTag; },
                    NDIS_STATUS_FAILURE,
                    NDIS_ERROR_CODE_OUT_OF_RESOURCES,
                    {{6, 0x300}}},
        FailureCase{"IsaPortRangeNot64",
                    IsaProfile(),
                    Resources({Port(0x300, 32), Interrupt(10)}),
                    0xC0001391,
                    NDIS_ERROR_CODE_RECEIVE_SPACE_SMALL,
                    {{32, 6, 0x1800}}},
        FailureCase{"PciWindowShort",
                    MemoryMappedProfile(),
                    Resources({Memory(0xF4000000, 64), Interrupt(10)}),
                    NDIS_STATUS_RESOURCE_CONFLICT,
                    NDIS_ERROR_CODE_INVALID_VALUE_FROM_ADAPTER,
                    {{64, 6, 0x80}}},
        FailureCase{"PciWindowAtZero",
                    MemoryMappedProfile(),
                    Resources({Memory(0, 4096), Interrupt(10)}),
                    NDIS_STATUS_RESOURCE_CONFLICT,
                    NDIS_ERROR_CODE_INVALID_VALUE_FROM_ADAPTER,
                    {{4096, 6, 0x80}}},
        FailureCase{"NoResourcesUnknownBus",
                    IsaProfile(),
                    [](TestMachine& m) {
                        NoResources(m);
                        // The bus type matters here only because the query fails and the registry
                        // has to supply the resources.
                        m.SetDword("BusType", 2);
                    },
                    0xC0001391,
                    NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION,
                    {{6, 0x1900}}},
        FailureCase{"NoResourcesNoIoBaseAddress",
                    IsaProfile(),
                    [](TestMachine& m) {
                        NoResources(m);
                        // The interrupt is supplied so that the base address is the only value
                        // missing.
                        m.SetString("InterruptNumber", "a");
                    },
                    0xC0001391,
                    NDIS_ERROR_CODE_MISSING_CONFIGURATION_PARAMETER,
                    {{1, NDIS_STATUS_FAILURE, kParm, 474}}},
        FailureCase{"NoResourcesShortPciHeader",
                    BridgeProfile(),
                    [](TestMachine& m) {
                        NoResources(m);
                        // The bridge falls back to its PCI header, but a read now yields no more
                        // than 64 bytes of it.
                        m.card.Faults().pci_read_limit = 64;
                    },
                    NDIS_STATUS_FAILURE,
                    0,
                    {}},
        FailureCase{"CardIdentityWrong",
                    WithoutIdentity(),
                    [](TestMachine&) {},
                    NDIS_STATUS_FAILURE,
                    0,
                    {}},
        FailureCase{"ConfigOptionNotTaken",
                    BridgeProfile(),
                    [](TestMachine& m) { m.card.Faults().config_option_stuck = true; },
                    NDIS_STATUS_FAILURE,
                    0,
                    {}},
        FailureCase{"PortsNotRegistered",
                    BridgeProfile(),
                    [](TestMachine& m) { m.host.Knobs().fail_port_registration = true; },
                    NDIS_STATUS_FAILURE,
                    0,
                    {}},
        FailureCase{"AttributeMemoryNotMapped",
                    BridgeProfile(),
                    [](TestMachine& m) { m.host.Knobs().fail_map_io_space = true; },
                    NDIS_STATUS_FAILURE,
                    0,
                    {}},
        FailureCase{"RegisterWindowNotMapped",
                    MemoryMappedProfile(),
                    [](TestMachine& m) { m.host.Knobs().fail_map_io_space = true; },
                    NDIS_STATUS_FAILURE,
                    0,
                    {}},
        FailureCase{"InterruptNotRegistered",
                    IsaProfile(),
                    [](TestMachine& m) { m.host.Knobs().fail_interrupt_registration = true; },
                    NDIS_STATUS_FAILURE,
                    NDIS_ERROR_CODE_INTERRUPT_CONNECT,
                    {{4, 0x10}}},
        FailureCase{"FirstRestartFails",
                    BridgeProfile(),
                    [](TestMachine& m) { m.card.Faults().commands[CMD_ENABLE].result = 0x01; },
                    NDIS_STATUS_FAILURE,
                    NDIS_ERROR_CODE_ADAPTER_NOT_FOUND,
                    {{4, 0x11}}},
        // The bus table's failure is logged too, though initialisation goes on to the station
        // table.
        FailureCase{"ConfigurationUnreadable",
                    BridgeProfile(),
                    [](TestMachine& m) { m.host.Knobs().fail_open_configuration = true; },
                    NDIS_STATUS_FAILURE,
                    NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION,
                    {{NDIS_STATUS_FAILURE, kParm, 416}, {NDIS_STATUS_FAILURE, kParm, 416}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without resources from NDIS, a bridge takes them from its PCI header and any other adapter
// from the registry.
TEST(InitialisationResources, BridgeReadsItsPciHeader) {
    TestMachine machine(BridgeProfile());
    NoResources(machine);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Valid only until Halt, so everything read through it is checked before.
    const AdapterContext& adapter = machine.Adapter();
    // Copied out: a physical address is only 4-byte aligned, as in the resource descriptors.
    EXPECT_EQ(LONGLONG{adapter.card.register_physical.QuadPart}, machine.card.Profile().io_base);
    EXPECT_EQ(LONGLONG{adapter.card.attribute_physical.QuadPart},
              machine.card.Profile().memory_base);
    EXPECT_EQ(adapter.card.attribute_length, ATTRIBUTE_MEMORY_BYTES);
    EXPECT_EQ(adapter.card.interrupt_vector, machine.card.Profile().interrupt_line);
    // Halting first lets the violation check cover the release of the resources as well.
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

TEST(InitialisationResources, OthersReadTheRegistryInHex) {
    // One port-mapped and one memory-mapped card, to cover both kinds of base address.
    for (const CardProfile& profile : {IsaProfile(), MemoryMappedProfile()}) {
        TestMachine machine(profile);
        NoResources(machine);
        char base[16];
        // Written without a 0x prefix: the driver has to read the digits as hexadecimal by itself.
        std::snprintf(base, sizeof base, "%x",
                      profile.Attachment() == hvw::card::CardAttachment::kIoPorts
                          ? profile.io_base
                          : profile.memory_base);
        machine.SetString("IoBaseAddress", base);
        // "A" is not a decimal number, so the vector 10 expected below proves the hexadecimal
        // reading.
        machine.SetString("InterruptNumber", "A");
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS) << base;
        // The registry gives only a base address, so the length follows from the bus: 128 bytes on
        // PCI, 64 otherwise.
        EXPECT_EQ(machine.Adapter().card.register_length,
                  profile.bus == hvw::card::CardBus::kPci ? 128u : 64u);
        EXPECT_EQ(machine.Adapter().card.interrupt_vector, 10u);
        EXPECT_TRUE(machine.card.Inspect().PortEnabled());
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty());
    }
}

}  // namespace
}  // namespace hvxwnds::testing
