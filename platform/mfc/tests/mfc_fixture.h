#pragma once

// A machine for the class library's tests: a user side whose owner process the test thread
// acts as, a desktop on the same clock, an operator at the keyboard, and a resource library of
// the test's own templates loaded as the application's resource module.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "mfc/module_state.h"
#include "sim/scheduler.h"
#include "win32/calling_thread.h"
#include "win32/desktop.h"
#include "win32/module_api.h"
#include "win32/module_table.h"
#include "win32/operator_input.h"
#include "win32/registry.h"
#include "win32/resource_module.h"
#include "win32/user_side.h"

namespace hvw::mfc::testing {

class MfcTest : public ::testing::Test {
  protected:
    explicit MfcTest(win32::ResourceModule resources = win32::ResourceModule("TESTRES.DLL")) {
        const std::string file_name = resources.FileName();
        user.AddModule(win32::ModuleDefinition{
            .file_name = file_name,
            .resources = std::make_shared<const win32::ResourceModule>(std::move(resources))});
        resource_library = LoadLibraryA(file_name.c_str());
        AfxSetResourceHandle(resource_library);
    }

    // The operator's action `delay` microseconds from now, while the programs wait.
    void Then(sim::Microseconds delay, std::function<void()> action) {
        clock.After(delay, [action = std::move(action)] { action(); });
    }
    HWND Focus() const { return desktop.Focus(); }

    sim::Scheduler clock;
    win32::Registry registry;
    win32::UserSide user{clock, registry, win32::WindowsVersion::kWindowsXp};
    win32::OwnerScope owner{user};
    win32::Desktop& desktop = user.Windows();
    win32::OperatorInput input{desktop};
    HMODULE resource_library = 0;
};

}  // namespace hvw::mfc::testing
