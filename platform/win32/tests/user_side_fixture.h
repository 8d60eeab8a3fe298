#pragma once

// A user side on a clock of its own with programs the tests write, and a log each line of which
// carries the virtual millisecond it was written at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/scheduler.h"
#include "win32/process.h"
#include "win32/process_api.h"
#include "win32/registry.h"
#include "win32/system_info_api.h"
#include "win32/user_side.h"

namespace hvw::win32 {

class UserSideTest : public ::testing::Test {
  protected:
    explicit UserSideTest(WindowsVersion version = WindowsVersion::kWindowsXp)
        : user(std::make_unique<UserSide>(clock, registry, version)) {}

    void AddProgram(const std::string& name, ProgramEntry entry) {
        user->AddProgram(name, std::move(entry));
    }
    std::shared_ptr<Process> Start(std::string_view command_line) {
        return user->Start(command_line, SW_SHOWNORMAL);
    }
    // From a program's thread or inside an OwnerScope.
    void Note(const std::string& what) {
        log.push_back(std::to_string(GetTickCount()) + " " + what);
    }

    sim::Scheduler clock;
    Registry registry;
    std::unique_ptr<UserSide> user;
    std::vector<std::string> log;
};

}  // namespace hvw::win32
