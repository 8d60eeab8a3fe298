/*
 * Implements the up-down control, a position in a range that can be mirrored as text in a buddy
 * window. A press goes to Step, which reads the buddy, asks the parent, moves the position, writes
 * the buddy and then sends a scroll message. UDM_SETPOS moves the position without asking the
 * parent. The limits may run either way, so code that compares against them must order them first.
 */
#include <algorithm>
#include <cstdlib>

#include "controls.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

class UpDownState final : public ControlState {
  public:
    int lower = 100;  // the control's own default range runs downwards
    int upper = 0;
    int position = 0;
    HWND buddy = 0;

    std::optional<std::string> Reading() const override {
        return std::to_string(position) + " in " + std::to_string(std::min(lower, upper)) + ".." +
               std::to_string(std::max(lower, upper));
    }
    // std::clamp needs the smaller bound first; the default limits 100 and 0 go in as 0 and 100.
    int Clamped(int value) const {
        return std::clamp(value, std::min(lower, upper), std::max(lower, upper));
    }
};

// The handle must name an existing window, as the result of Find is used directly.
DWORD Style(HWND hwnd) {
    return TheDesktop().Find(hwnd)->style;
}

void ShowInBuddy(HWND hwnd, const UpDownState& state) {
    if (state.buddy && (Style(hwnd) & UDS_SETBUDDYINT)) {
        SetWindowTextA(state.buddy, std::to_string(state.position).c_str());
    }
}

// A click on an arrow: up moves towards the upper limit.
void Step(HWND hwnd, UpDownState& state, int direction) {
    // A number typed into the buddy replaces the position before the step: with 5 stored and 12
    // typed, the step starts at 12. Text that does not begin with a number leaves the position as
    // it was.
    if (state.buddy && (Style(hwnd) & UDS_SETBUDDYINT)) {
        const std::string text = TextOf(state.buddy);
        char* end = nullptr;
        const long typed = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str()) {
            state.position = state.Clamped(static_cast<int>(typed));
        }
    }
    // In a downward range, up lowers the number: with the default limits an up click gives -1.
    const int delta = state.upper >= state.lower ? direction : -direction;
    NMUPDOWN notice{{}, state.position, delta};
    // A nonzero answer cancels the step. Otherwise iDelta is read back from the notice, so the
    // parent may change the size of the step.
    if (NotifyParent(hwnd, UDN_DELTAPOS, notice.hdr)) {
        return;
    }
    const int next = state.Clamped(state.position + notice.iDelta);
    // At a limit nothing moves, and no scroll message is sent.
    if (next == state.position) {
        return;
    }
    state.position = next;
    ShowInBuddy(hwnd, state);
    const Window* window = TheDesktop().Find(hwnd);
    SendMessageA(window->parent, (Style(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(4, static_cast<WORD>(state.position)), static_cast<LPARAM>(hwnd));
}

// Gives the child listed just before this one, or zero when it is the first or has no parent.
HWND PreviousSibling(HWND hwnd) {
    const Window* window = TheDesktop().Find(hwnd);
    const Window* parent = TheDesktop().Find(window->parent);
    HWND previous = 0;
    for (HWND child : parent ? parent->children : std::vector<HWND>{}) {
        if (child == hwnd) {
            return previous;
        }
        previous = child;
    }
    return 0;
}

}  // namespace

LRESULT UpDownProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UpDownState& state = StateOf<UpDownState>(hwnd);
    switch (message) {
        case WM_CREATE:
            if (Style(hwnd) & UDS_AUTOBUDDY) {
                // Picked once, at creation, so the intended buddy must already exist by then.
                state.buddy = PreviousSibling(hwnd);
            }
            return 0;
        case UDM_SETRANGE:
            // Each limit is a signed 16-bit half: 0xFFFB becomes -5.
            state.upper = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            state.lower = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            return 0;
        case UDM_GETRANGE:
            return MAKELRESULT(static_cast<WORD>(state.upper), static_cast<WORD>(state.lower));
        case UDM_SETPOS: {
            const int previous = state.position;
            state.position =
                state.Clamped(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
            ShowInBuddy(hwnd, state);
            return previous;
        }
        case UDM_GETPOS:
            return MAKELRESULT(static_cast<WORD>(state.position), 0);
        case UDM_SETBUDDY: {
            const HWND previous = state.buddy;
            state.buddy = static_cast<HWND>(wParam);
            return static_cast<LRESULT>(previous);
        }
        case UDM_GETBUDDY:
            return static_cast<LRESULT>(state.buddy);
        case WM_LBUTTONDOWN: {
            RECT rect;
            GetClientRect(hwnd, &rect);
            const int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            // In a client area 20 high, y = 9 steps up and y = 10 steps down.
            Step(hwnd, state, y < rect.bottom / 2 ? 1 : -1);
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
