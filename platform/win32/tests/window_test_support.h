#pragma once

// A machine's user side on its own clock with the test acting as its owner process, a pump that
// runs the owner's queue until a condition holds, and a recorder window class that keeps what
// it was sent.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/scheduler.h"
#include "win32/calling_thread.h"
#include "win32/desktop.h"
#include "win32/operator_input.h"
#include "win32/registry.h"
#include "win32/user_side.h"
#include "win32/window_api.h"

namespace hvw::win32::testing {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    sim::Microseconds time;
};

class DesktopTest {
  public:
    DesktopTest()
        : user(clock, registry, WindowsVersion::kWindowsXp),
          owner(user),
          desktop(user.Windows()),
          input(desktop) {}

    // Takes and dispatches messages until `done` holds.
    void PumpUntil(const std::function<bool()>& done) {
        MSG message;
        while (!done() && GetMessageA(&message, 0, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Dispatches what is queued now, without waiting.
    void PumpQueued() {
        MSG message;
        while (PeekMessageA(&message, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    sim::Scheduler clock;
    Registry registry;
    UserSide user;
    OwnerScope owner;
    Desktop& desktop;
    OperatorInput input;
};

// A window whose messages go to a test's function first; what it answers stands, nullopt sends
// the message on to DefWindowProcA.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
HWND MakeHandledWindow(const char* title, Handler& handler);
// Runs the calling thread's message loop until WM_QUIT; its exit code.
int RunMessageLoop();

// A window class whose windows log every message into the vector their user data points at.
void RegisterRecorderClass();
HWND MakeRecorder(std::vector<Seen>& log, const char* title = "recorder", HWND parent = 0);
std::vector<UINT> MessagesOf(const std::vector<Seen>& log, UINT only = 0);

}  // namespace hvw::win32::testing
