#pragma once

// A desktop on its own clock for one test thread, a pump that runs the thread's queue until a
// condition holds, and a recorder window class that keeps what it was sent.

#include <functional>
#include <string>
#include <vector>

#include "sim/scheduler.h"
#include "win32/desktop.h"
#include "win32/operator_input.h"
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
    DesktopTest() : desktop(clock), scope(desktop, "test"), input(desktop) {}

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
    Desktop desktop;
    DesktopScope scope;
    OperatorInput input;
};

// A window class whose windows log every message into the vector their user data points at.
void RegisterRecorderClass();
HWND MakeRecorder(std::vector<Seen>& log, const char* title = "recorder", HWND parent = 0);
std::vector<UINT> MessagesOf(const std::vector<Seen>& log, UINT only = 0);

}  // namespace hvw::win32::testing
