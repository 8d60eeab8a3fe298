/*
 * Checks that a context written on one thread is neither seen nor changed by another.
 */
#include "context/thread_context.h"

#include <gtest/gtest.h>

#include <thread>

namespace hvw::context {
namespace {

TEST(ThreadContext, EachHostThreadStartsEmptyAndKeepsItsOwn) {
    // A made-up address is enough, since the pointer is only compared and never followed.
    auto* const registry = reinterpret_cast<win32::Registry*>(0x1000);
    CurrentThread().machine.registry = registry;
    CurrentThread().thread.last_error = 87;
    // Filled by the other thread and read after join, so the two threads never touch it at once.
    ThreadContext seen_by_other{};
    std::thread other([&] {
        seen_by_other = CurrentThread();
        CurrentThread().machine.registry = reinterpret_cast<win32::Registry*>(0x2000);
        CurrentThread().thread.last_error = 5;
    });
    other.join();
    EXPECT_EQ(seen_by_other.machine.registry, nullptr);
    EXPECT_EQ(seen_by_other.machine.ndis_host, nullptr);
    EXPECT_EQ(seen_by_other.machine.process, nullptr);
    EXPECT_EQ(seen_by_other.machine.thread, nullptr);
    EXPECT_EQ(seen_by_other.thread.last_error, 0u);
    EXPECT_EQ(CurrentThread().machine.registry, registry);
    EXPECT_EQ(CurrentThread().thread.last_error, 87u);
    // Clears the made-up pointer for later tests on this thread.
    CurrentThread() = {};
}

}  // namespace
}  // namespace hvw::context
