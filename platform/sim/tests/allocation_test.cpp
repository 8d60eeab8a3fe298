// Counts the program's heap allocations to show that the scheduler makes none once warm. This
// binary replaces the global operator new, so it holds this test alone.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "sim/scheduler.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace hvw::sim {
namespace {

// One round of the tree's traffic: card completions with their largest captures at spread times,
// timeouts armed and cancelled, a periodic timer re-arming itself, same-time bursts, a stall.
void Round(Scheduler& scheduler, std::size_t& ran) {
    const std::array<std::uint64_t, 6> payload{1, 2, 3, 4, 5, 6};
    for (Microseconds n = 0; n < 500; ++n) {
        scheduler.After((n * 7919) % 1000, [&ran, payload] { ran += payload[0]; },
                        EventClass::kDevice);
        const EventId timeout = scheduler.After(5000, [&ran] { ++ran; });
        scheduler.Cancel(timeout);
        scheduler.After(3, [&ran] { ++ran; });
    }
    scheduler.At(scheduler.Now() + 10, [&scheduler, &ran] {
        scheduler.Stall(20);
        ++ran;
    });
    scheduler.RunUntil(scheduler.Now() + 1000);
}

TEST(SchedulerAllocations, NoneOnceTheSlabAndHeapsHaveGrown) {
    Scheduler scheduler;
    std::size_t ran = 0;
    Round(scheduler, ran);
    const std::size_t ran_first = ran;
    const std::size_t before = allocations.load();
    Round(scheduler, ran);
    EXPECT_EQ(allocations.load() - before, 0u);
    EXPECT_EQ(ran, 2 * ran_first);
}

TEST(SchedulerAllocations, TheCounterSeesAnAction) {
    // Shows the replacement is the one in use: a capture too large for the buffer allocates.
    const std::size_t before = allocations.load();
    const std::array<std::uint64_t, 16> large{};
    Scheduler::Action action = [large] { static_cast<void>(large); };
    EXPECT_EQ(allocations.load() - before, 1u);
}

}  // namespace
}  // namespace hvw::sim
