// The machine composition with the real driver: several stations on one machine, and machines
// that share one clock, as stations of one network will.

#include <gtest/gtest.h>

#include "context/thread_context.h"
#include "hvxwnds/driver_package.h"
#include "machine/machine.h"

namespace hvw::machine {
namespace {

using win32::WindowsVersion;

// Gives the second card ports, memory and an interrupt line of its own, the same values an
// [adapter 2] section gets by default. Only the last byte of the MAC address is set; the other
// five stay as the profile has them.
card::CardProfile SecondCard() {
    card::CardProfile card;
    card.io_base = 0xE100;
    card.memory_base = 0xF4100000;
    card.interrupt_line = 11;
    card.mac_address[5] = 0x02;
    return card;
}

TEST(MachineComposition, TwoMachinesRunOnOneClock) {
    // Declared before the machines, so it is destroyed after both of them: locals go in reverse
    // order.
    sim::Scheduler clock;
    Machine xp(clock, WindowsVersion::kWindowsXp, hvxwnds::DriverPackage());
    Machine w98(clock, WindowsVersion::kWindows98, hvxwnds::DriverPackage());
    Station& a = xp.AddStation(card::CardProfile{});
    Station& b = w98.AddStation(SecondCard());
    ASSERT_EQ(xp.LoadDriver(), NDIS_STATUS_SUCCESS);
    ASSERT_EQ(w98.LoadDriver(), NDIS_STATUS_SUCCESS);
    ASSERT_EQ(xp.BootStation(a), NDIS_STATUS_SUCCESS);
    ASSERT_EQ(w98.BootStation(b), NDIS_STATUS_SUCCESS);
    // One driver package registers differently by Windows version: minor 1 on XP, which is NDIS
    // 5.1, and minor 0 on Windows 98.
    EXPECT_EQ(xp.Host().RegisteredMinorVersion(), 1);
    EXPECT_EQ(w98.Host().RegisteredMinorVersion(), 0);
    // Each machine's installation stays in its own registry.
    EXPECT_TRUE(xp.Registry().KeyExists(a.key));
    EXPECT_FALSE(xp.Registry().KeyExists(b.key));
    EXPECT_FALSE(w98.Registry().KeyExists(a.key));

    // A pended reset completes on the third tick of the driver's timer: both machines' timers
    // run on the one clock.
    BOOLEAN addressing = FALSE;
    ASSERT_EQ(xp.Host().ResetAdapter(a.adapter, &addressing), NDIS_STATUS_PENDING);
    ASSERT_EQ(w98.Host().ResetAdapter(b.adapter, &addressing), NDIS_STATUS_PENDING);
    // The clock counts microseconds, so this one call runs three seconds for both machines.
    clock.Advance(3'000'000);
    EXPECT_FALSE(xp.Host().IsResetPending(a.adapter));
    EXPECT_FALSE(w98.Host().IsResetPending(b.adapter));
    // Exactly one completion on each host: a reset reported twice, or to the other machine, would
    // change a count.
    EXPECT_EQ(xp.Host().ResetCompletions().size(), 1u);
    EXPECT_EQ(w98.Host().ResetCompletions().size(), 1u);
    EXPECT_TRUE(a.card.Inspect().PortEnabled());
    EXPECT_TRUE(b.card.Inspect().PortEnabled());

    // The halts come before the allocation check, which asks that nothing the driver took is left
    // once its adapter is gone.
    xp.Host().HaltAdapter(a.adapter);
    w98.Host().HaltAdapter(b.adapter);
    EXPECT_TRUE(xp.Host().Violations().empty());
    EXPECT_TRUE(w98.Host().Violations().empty());
    EXPECT_TRUE(xp.Host().LiveAllocations().empty());
    EXPECT_TRUE(w98.Host().LiveAllocations().empty());
    // Neither machine may stay behind as the thread's current NDIS host once its calls have
    // returned.
    EXPECT_EQ(context::CurrentThread().machine.ndis_host, nullptr);
}

TEST(MachineComposition, StationsOfOneMachineAreAdapterInstancesOfTheirOwn) {
    // Built without a clock argument, the machine is advanced through its own Scheduler() below.
    Machine nt4(WindowsVersion::kWindowsNt4, hvxwnds::DriverPackage());
    Station& first = nt4.AddStation(card::CardProfile{});
    Station& second = nt4.AddStation(SecondCard());
    // AddStation alone settles the key, before the driver is loaded. The instance number counts
    // from 1 in the order of adding.
    EXPECT_EQ(first.key,
              R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\HVXWNDS1\Parameters)");
    EXPECT_EQ(second.key,
              R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\HVXWNDS2\Parameters)");
    ASSERT_EQ(nt4.LoadDriver(), NDIS_STATUS_SUCCESS);
    ASSERT_EQ(nt4.BootStation(first), NDIS_STATUS_SUCCESS);
    ASSERT_EQ(nt4.BootStation(second), NDIS_STATUS_SUCCESS);
    EXPECT_NE(first.adapter, second.adapter);
    nt4.Scheduler().Advance(2'000'000);
    EXPECT_TRUE(first.card.Inspect().PortEnabled());
    EXPECT_TRUE(second.card.Inspect().PortEnabled());
    // Halted in the reverse of the boot order; the host must note no violation for it.
    nt4.Host().HaltAdapter(second.adapter);
    nt4.Host().HaltAdapter(first.adapter);
    EXPECT_TRUE(nt4.Host().Violations().empty());
}

}  // namespace
}  // namespace hvw::machine
