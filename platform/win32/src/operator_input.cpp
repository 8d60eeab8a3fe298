/*
 * Turns an operator's gestures into window messages: keys, clicks, file drops and menu choices
 * become MSG records handed to the thread of the target window. The row, tab and arrow gestures
 * work out a point inside the window and pass it through ClickAt or RightClickAt to PostMouse,
 * while keys go through PostKey. Windows are looked up afresh on the desktop, and a handle that is
 * not found leaves the gesture without a message.
 */
#include "win32/operator_input.h"

#include "controls.h"
#include "keyboard_layout.h"
#include "win32/menu_api.h"
#include "win32/resource_styles.h"
#include "win32/ui_thread.h"
#include "win32/window_messages.h"

namespace hvw::win32 {

// The focused window picks the thread, with the foreground window as the fallback. With neither,
// the key is dropped before any held state changes.
void OperatorInput::PostKey(UINT message, int virtual_key) {
    const Window* target = desktop_.Find(desktop_.Focus());
    if (!target) {
        target = desktop_.Find(desktop_.Foreground());
    }
    if (!target) {
        return;
    }
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        desktop_.SetKeyHeld(virtual_key, message == WM_KEYDOWN);
    }
    // The key goes to whichever window has the focus when the program reads it.
    target->thread->PostInput(MSG{0,
                                  message,
                                  static_cast<WPARAM>(virtual_key),
                                  message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001) : 1,
                                  0,
                                  {}});
}

// The modifiers enclose the key and come up in reverse order. With both set, six messages go out:
// control down, shift down, key down, key up, shift up, control up.
void OperatorInput::PressKey(int virtual_key, bool shift, bool control) {
    if (control) {
        PostKey(WM_KEYDOWN, VK_CONTROL);
    }
    if (shift) {
        PostKey(WM_KEYDOWN, VK_SHIFT);
    }
    PostKey(WM_KEYDOWN, virtual_key);
    PostKey(WM_KEYUP, virtual_key);
    if (shift) {
        PostKey(WM_KEYUP, VK_SHIFT);
    }
    if (control) {
        PostKey(WM_KEYUP, VK_CONTROL);
    }
}

// Stops at the first character that has no key and returns false; the characters before it have
// been posted by then and stay posted.
bool OperatorInput::Type(const std::string& text) {
    for (char character : text) {
        const std::optional<KeyStroke> stroke = KeyOfCharacter(character);
        if (!stroke) {
            return false;
        }
        PressKey(stroke->virtual_key, stroke->shift);
    }
    return true;
}

// `point` is relative to the window and goes into the message as it is; the cursor gets the same
// spot in screen coordinates.
void OperatorInput::PostMouse(HWND hwnd, UINT message, WPARAM keys, POINT point) {
    const Window* window = desktop_.Find(hwnd);
    if (!window || !TakesMouseInput(*window)) {
        return;
    }
    POINT screen = point;
    // Each rect is taken as relative to its parent, so the offsets add up. A child at (10, 20) in
    // a top-level window at (100, 50) turns the point (4, 5) into (114, 75).
    for (const Window* at = window; at; at = desktop_.Find(at->parent)) {
        screen.x += at->rect.left;
        screen.y += at->rect.top;
    }
    desktop_.SetCursor(screen);
    window->thread->PostInput(
        MSG{hwnd,
            message,
            keys,
            MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)),
            0,
            {}});
}

// A disabled window, or one inside a disabled window (a modal dialog's owner), gets no mouse
// input: the click goes nowhere.
bool OperatorInput::TakesMouseInput(const Window& window) const {
    for (const Window* at = &window; at; at = desktop_.Find(at->parent)) {
        if ((at->style & WS_DISABLED) != 0) {
            return false;
        }
    }
    return true;
}

void OperatorInput::ClickAt(HWND hwnd, POINT point) {
    PostMouse(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMouse(hwnd, WM_LBUTTONUP, 0, point);
}

void OperatorInput::RightClickAt(HWND hwnd, POINT point) {
    PostMouse(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, point);
    PostMouse(hwnd, WM_RBUTTONUP, 0, point);
}

// The second press arrives as WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN, after one whole
// click, so the window sees four messages.
void OperatorInput::DoubleClickAt(HWND hwnd, POINT point) {
    ClickAt(hwnd, point);
    PostMouse(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    PostMouse(hwnd, WM_LBUTTONUP, 0, point);
}

void OperatorInput::Click(HWND hwnd) {
    const Window* window = desktop_.Find(hwnd);
    if (!window) {
        return;
    }
    ClickAt(hwnd, POINT{(window->rect.right - window->rect.left) / 2,
                        (window->rect.bottom - window->rect.top) / 2});
}

void OperatorInput::Hover(HWND hwnd) {
    const Window* window = desktop_.Find(hwnd);
    if (!window) {
        return;
    }
    PostMouse(hwnd, WM_MOUSEMOVE, 0,
              POINT{(window->rect.right - window->rect.left) / 2,
                    (window->rect.bottom - window->rect.top) / 2});
}

// One click on the combo itself, below its field: item 0 is hit half a row under the field, item 2
// two and a half rows under it.
void OperatorInput::PickComboItem(HWND combo, int index) {
    ClickAt(combo, POINT{4, kComboFieldHeight + index * kListRowHeight + kListRowHeight / 2});
}

void OperatorInput::ClickListRow(HWND list_box, int index) {
    ClickAt(list_box, POINT{4, index * kListRowHeight + kListRowHeight / 2});
}

// Rows start below the header, so its height is added before the row offset.
void OperatorInput::ClickListViewRow(HWND list_view, int index, bool right_button) {
    const POINT point{8, kListViewHeaderHeight + index * kListRowHeight + kListRowHeight / 2};
    if (right_button) {
        RightClickAt(list_view, point);
    } else {
        ClickAt(list_view, point);
    }
}

void OperatorInput::ClickTab(HWND tab_control, int index) {
    ClickAt(tab_control, POINT{index * kTabWidth + kTabWidth / 2, 8});
}

// The upper half means up and the lower half down; a height of 20 gives y = 5 or y = 15.
void OperatorInput::ClickUpDown(HWND up_down, bool up) {
    const Window* window = desktop_.Find(up_down);
    if (!window) {
        return;
    }
    const LONG height = window->rect.bottom - window->rect.top;
    ClickAt(up_down, POINT{2, up ? height / 4 : height * 3 / 4});
}

// Looks from the window up through its parents for the first that accepts files, and that one gets
// the message. Without one, no drop is created and the result is false.
bool OperatorInput::DropFiles(HWND hwnd, std::vector<std::string> files) {
    const Window* target = desktop_.Find(hwnd);
    while (target && !(target->ex_style & WS_EX_ACCEPTFILES)) {
        target = desktop_.Find(target->parent);
    }
    if (!target) {
        return false;
    }
    const HDROP drop = desktop_.AddDrop(std::move(files));
    target->thread->PostInput(MSG{target->handle, WM_DROPFILES, drop, 0, 0, {}});
    return true;
}

void OperatorInput::ChooseSystemCommand(HWND hwnd, WPARAM command) {
    if (const Window* window = desktop_.Find(hwnd)) {
        window->thread->PostInput(MSG{hwnd, WM_SYSCOMMAND, command, 0, 0, {}});
    }
}

void OperatorInput::ChooseMenuCommand(HWND hwnd, UINT command) {
    // The choice is queued first, so that it is already there when the thread handles
    // SC_MOUSEMENU.
    desktop_.QueueMenuChoice(command);
    ChooseSystemCommand(hwnd, SC_MOUSEMENU);
}

}  // namespace hvw::win32
