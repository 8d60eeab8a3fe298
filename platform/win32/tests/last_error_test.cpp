/*
 * Checks that the last error is held per thread: a new thread reads 0, and the 5 it sets leaves
 * the first thread's 1010 alone.
 */
#include "win32/last_error.h"

#include <gtest/gtest.h>

#include <thread>

TEST(LastErrorTest, EachThreadKeepsItsOwnCode) {
    SetLastError(1010);
    DWORD seen_by_other = 99;
    std::thread other([&] {
        seen_by_other = GetLastError();
        SetLastError(5);
    });
    other.join();
    EXPECT_EQ(seen_by_other, 0u);
    EXPECT_EQ(GetLastError(), 1010u);
}
