#pragma once

// A user side whose registry holds two devices under the Enum key, with the calling thread
// acting as the machine's owner process.

#include <gtest/gtest.h>

#include <memory>

#include "sim/scheduler.h"
#include "win32/calling_thread.h"
#include "win32/registry.h"
#include "win32/user_side.h"

namespace hvw::setupapi {

inline constexpr const char* kAdapterId = R"(PCI\VEN_1638&DEV_1100\4&1F2E3D4C&0&0010)";
inline constexpr const char* kOtherId = R"(ROOT\NET\0000)";

class SetupTest : public ::testing::Test {
  protected:
    SetupTest() {
        const std::string enum_key = R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum\)";
        registry.PutString(enum_key + kAdapterId, "DeviceDesc", "adapter");
        registry.PutString(enum_key + kOtherId, "DeviceDesc", "other");
    }

    sim::Scheduler clock;
    win32::Registry registry;
    std::unique_ptr<win32::UserSide> user =
        std::make_unique<win32::UserSide>(clock, registry, win32::WindowsVersion::kWindowsXp);
    win32::OwnerScope owner{*user};
};

}  // namespace hvw::setupapi
