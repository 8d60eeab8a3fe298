/*
 * Drives the whole driver through load, start, shutdown, reset and halt on a simulated machine
 * with a simulated card. Each test sets the card profile, Windows version, registry values or
 * faults first, because loading and starting act on them. It then starts the adapter, checks
 * driver and card state, and usually halts. After the halt the tests look for leaked resources and
 * for violations recorded by the simulated host.
 */
#include <gtest/gtest.h>

#include "hvxwnds/registers.h"
#include "mac_registers.h"
#include "record_ids.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using hvw::card::CardProfile;
using hvw::win32::WindowsVersion;

// One bus attachment to try: the card profile, the Windows version it runs under and the access
// mode the driver is expected to choose for it.
struct AccessCase {
    const char* name;
    CardProfile profile;
    WindowsVersion family;
    ULONG access_mode;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const AccessCase& c, std::ostream* out) {
    *out << c.name;
}

class EachAccessMode : public ::testing::TestWithParam<AccessCase> {};

// Every way the adapter can sit on the bus comes up, talks to its card and halts cleanly.
TEST_P(EachAccessMode, InitialisesRunsAndHaltsCleanly) {
    TestMachine machine(GetParam().profile, GetParam().family);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const AdapterContext& adapter = machine.Adapter();
    // The driver has to work out the access mode itself; the table below expects 1 for the bridge
    // cards, 2 for the memory-mapped one and 0 for ISA and PCMCIA.
    EXPECT_EQ(adapter.card.access_mode, GetParam().access_mode);
    EXPECT_EQ(adapter.receive.current_lookahead, 1500u);
    EXPECT_EQ(adapter.link.LinkState, LINK_STATE_SEARCHING);
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
    const auto mac = machine.card.Profile().mac_address;
    // The permanent and the current address must both equal the card's own, since no other address
    // has been configured here.
    EXPECT_TRUE(std::equal(mac.begin(), mac.end(), adapter.card.permanent_mac_address));
    EXPECT_TRUE(std::equal(mac.begin(), mac.end(), adapter.station.current_mac_address));
    EXPECT_EQ(machine.DriverState().adapter_count, 1u);

    machine.scheduler.Advance(3'000'000);  // timer ticks run without complaint
    machine.Halt();
    EXPECT_FALSE(machine.card.Inspect().PortEnabled());
    // These checks only mean something after Halt, as a running adapter legitimately holds its
    // resources.
    EXPECT_TRUE(machine.host.HeldResources(machine.adapter).empty());
    EXPECT_TRUE(machine.NothingLeaked());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(machine.Violations().empty()) << machine.Violations().front();
    EXPECT_TRUE(machine.host.ErrorLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, EachAccessMode,
    ::testing::Values(AccessCase{"BridgeXp", BridgeProfile(), WindowsVersion::kWindowsXp, 1},
                      AccessCase{"Bridge98", BridgeProfile(), WindowsVersion::kWindows98, 1},
                      AccessCase{"MemoryMapped2000", MemoryMappedProfile(),
                                 WindowsVersion::kWindows2000, 2},
                      AccessCase{"IsaNt4", IsaProfile(), WindowsVersion::kWindowsNt4, 0},
                      AccessCase{"PcmciaXp", PcmciaProfile(), WindowsVersion::kWindowsXp, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriverEntry, RegistersNdis51WhereOfferedElseFallsBackTo50) {
    TestMachine xp(BridgeProfile(), WindowsVersion::kWindowsXp);
    ASSERT_TRUE(xp.Load());
    EXPECT_EQ(xp.host.RegisteredMinorVersion(), 1);
    EXPECT_EQ(xp.DriverState().ndis_minor_version, 1);

    TestMachine w2000(BridgeProfile(), WindowsVersion::kWindows2000);
    ASSERT_TRUE(w2000.Load());
    EXPECT_EQ(w2000.host.RegisteredMinorVersion(), 0);
    EXPECT_EQ(w2000.DriverState().ndis_minor_version, 0);
}

TEST(DriverEntry, RefusedRegistrationLogsAndFails) {
    TestMachine machine;
    // The fault must be in place before Load, since registration happens while the driver loads.
    machine.host.Knobs().registration = hvw::ndis::RegistrationFault::kAlwaysFail;
    EXPECT_FALSE(machine.Load());
    // The comparison covers the whole list, so exactly one entry with exactly these two values
    // must have been logged.
    EXPECT_EQ(machine.ErrorValues(NDIS_ERROR_CODE_DRIVER_FAILURE),
              (std::vector<std::vector<ULONG>>{{7, 0x1700}}));
    EXPECT_TRUE(machine.Violations().empty());
}

// Under NDIS 5.0 the shutdown handler is registered on its own and given back at halt.
TEST(Lifecycle, Ndis50RegistersAndDeregistersTheShutdownHandler) {
    TestMachine machine(BridgeProfile(), WindowsVersion::kWindows2000);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const auto held = machine.host.HeldResources(machine.adapter);
    EXPECT_NE(std::find(held.begin(), held.end(), "shutdown handler"), held.end());
    // Shutdown stops the card and sets card_gone, but it does not release the adapter. Halt must
    // still work afterwards and give back everything, including the handler.
    machine.host.ShutdownAdapter(machine.adapter);
    EXPECT_TRUE(machine.Adapter().card_gone);
    EXPECT_FALSE(machine.card.Inspect().PortEnabled());
    machine.Halt();
    EXPECT_TRUE(machine.host.HeldResources(machine.adapter).empty());
    EXPECT_TRUE(machine.Violations().empty());
}

TEST(Lifecycle, MediumArrayWithoutEthernetFailsBeforeAllocating) {
    TestMachine machine;
    // Neither medium offered is Ethernet, so the start has to fail with nothing left to free and
    // without an error log entry.
    machine.description.media = {NdisMedium802_5, NdisMediumFddi};
    EXPECT_EQ(machine.Start(), NDIS_STATUS_UNSUPPORTED_MEDIA);
    EXPECT_TRUE(machine.NothingLeaked());
    EXPECT_TRUE(machine.host.ErrorLog().empty());
}

TEST(Lifecycle, RadioOffInitialisesWithTheMacDisabledAndNoTimer) {
    TestMachine machine;
    // The setting has to be written before Start. With the radio off the start still succeeds, but
    // the port, the timer and the card's interrupts all stay off.
    machine.SetDword("EnableRadio", 0);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_FALSE(machine.card.Inspect().PortEnabled());
    EXPECT_FALSE(machine.Adapter().link.timer_running);
    EXPECT_EQ(machine.card.Inspect().InterruptEnable(), 0);
    BOOLEAN addressing = FALSE;
    // With the radio off the reset finishes within the call and returns success, rather than
    // staying pending until a link comes up.
    EXPECT_EQ(machine.host.ResetAdapter(machine.adapter, &addressing), NDIS_STATUS_SUCCESS);
    machine.Halt();
    EXPECT_TRUE(machine.NothingLeaked());
    EXPECT_TRUE(machine.Violations().empty());
}

TEST(Lifecycle, AdaptersJoinTheListNewestFirst) {
    TestMachine first;
    ASSERT_EQ(first.Start(), NDIS_STATUS_SUCCESS);
    // The second card gets its own I/O base, memory base and interrupt line so that both cards can
    // be present in one machine.
    CardProfile second_profile = BridgeProfile();
    second_profile.io_base = 0xE100;
    second_profile.memory_base = 0xF4100000;
    second_profile.interrupt_line = 11;
    hvw::machine::Station& second = first.machine.AddStation(second_profile);
    ASSERT_EQ(first.machine.BootStation(second), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE second_handle = second.adapter;
    // Run hands its callback the first station's context, so the second one is looked up through
    // the host by its handle.
    const auto* newest = static_cast<AdapterContext*>(first.host.AdapterContext(second_handle));
    first.Run([&](AdapterContext& adapter) {
        EXPECT_EQ(Driver().adapter_count, 2u);
        EXPECT_EQ(Driver().adapter_list, newest);
        // New adapters go in at the head of the list, so the second adapter points to the first.
        EXPECT_EQ(newest->next_adapter, &adapter);
    });
    // Halting the head of the list must make the first adapter the head again. The pointer newest
    // is not used after this, since its adapter has been halted.
    first.host.HaltAdapter(second_handle);
    first.Run([&](AdapterContext& adapter) {
        EXPECT_EQ(Driver().adapter_list, &adapter);
        EXPECT_EQ(Driver().adapter_count, 1u);
    });
    first.Halt();
    EXPECT_TRUE(first.NothingLeaked());
    EXPECT_TRUE(first.Violations().empty());
}

}  // namespace
}  // namespace hvxwnds::testing
