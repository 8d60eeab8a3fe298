/*
 * Creates, shows and destroys window records, calling window procedures along the way and logging
 * when a top-level window appears on the screen or leaves it. A new record enters the desktop
 * first, then passes the creation hooks, WM_NCCREATE and WM_CREATE, and is destroyed again if one
 * of them refuses. Handlers may destroy or hide the very window being worked on, so it is looked
 * up again after they run.
 */
#include "window_lifecycle.h"

#include "win32/calling_thread.h"
#include "win32/desktop.h"
#include "win32/dialog_api.h"
#include "win32/process.h"
#include "win32/resource_styles.h"
#include "win32/screen_view.h"
#include "win32/ui_thread.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

// Lets a dialog opened from a control be owned by the control's top-level window. An unknown
// handle or a broken parent chain gives 0.
HWND RootOf(const Desktop& desktop, HWND hwnd) {
    const Window* window = desktop.Find(hwnd);
    while (window && window->parent) {
        hwnd = window->parent;
        window = desktop.Find(hwnd);
    }
    return window ? hwnd : 0;
}

// The left edge alone decides: CW_USEDEFAULT there replaces the whole rectangle, including any
// size asked for.
RECT Placed(const RECT& rect) {
    if (rect.left != CW_USEDEFAULT) {
        return rect;
    }
    return RECT{0, 0, 320, 240};
}

// A hook that answers non-zero stops the creation.
bool RunCreationHooks(HWND hwnd, CREATESTRUCTA& create) {
    // Runs over a copy, because a hook may remove itself or add another while the loop is going.
    const auto hooks = CurrentUiThread().CreationHooks();
    for (const auto& [handle, procedure] : hooks) {
        CBT_CREATEWNDA record{&create, 0};
        if (procedure(HCBT_CREATEWND, hwnd, reinterpret_cast<LPARAM>(&record))) {
            return false;
        }
    }
    return true;
}

}  // namespace

HWND CreateWindowRecord(const WindowCreation& creation) {
    Desktop& desktop = TheDesktop();
    const WindowClassRecord* window_class =
        desktop.FindClass(creation.class_name, CallingProcess().Id());
    if (!window_class) {
        return 0;
    }
    auto window = std::make_unique<Window>();
    window->class_name = window_class->name;
    window->procedure = window_class->procedure;
    window->style = creation.style;
    window->ex_style = creation.ex_style;
    window->rect = Placed(creation.rect);
    window->dialog_units = creation.dialog_units;
    window->thread = &CurrentUiThread();
    if (creation.style & WS_CHILD) {
        // Nothing has been added to the desktop yet, so a missing parent needs no clean-up.
        if (!desktop.Find(creation.parent)) {
            return 0;
        }
        window->parent = creation.parent;
        window->id = static_cast<int>(creation.menu);
    } else {
        window->owner = RootOf(desktop, creation.parent);
        window->menu = creation.menu;
    }
    // Must come before the hooks and messages, since CallWindow finds the procedure through the
    // handle.
    const HWND hwnd = desktop.Add(std::move(window));
    CREATESTRUCTA create{creation.param,
                         creation.instance,
                         creation.menu,
                         creation.parent,
                         static_cast<int>(creation.rect.bottom - creation.rect.top),
                         static_cast<int>(creation.rect.right - creation.rect.left),
                         static_cast<int>(creation.rect.top),
                         static_cast<int>(creation.rect.left),
                         static_cast<LONG>(creation.style),
                         creation.text.c_str(),
                         window_class->name.c_str(),
                         creation.ex_style};
    if (!RunCreationHooks(hwnd, create)) {
        DestroyWindowRecord(hwnd);
        return 0;
    }
    // The two refuse differently, WM_NCCREATE with 0 and WM_CREATE with -1. After a refused
    // WM_NCCREATE the second message is not sent.
    if (!CallWindow(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        CallWindow(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindowRecord(hwnd);
        return 0;
    }
    // A creation handler may have destroyed the window, in which case the caller gets 0.
    const Window* made = desktop.Find(hwnd);
    if (made && !made->parent && made->Visible()) {
        desktop.SetForeground(hwnd);
        SetActiveWindow(hwnd);
        if (IsWindowVisible(hwnd)) {
            RecordScreen(hwnd, true);
        }
    }
    return made ? hwnd : 0;
}

bool DestroyWindowRecord(HWND hwnd) {
    Desktop& desktop = TheDesktop();
    Window* window = desktop.Find(hwnd);
    if (!window || window->destroying) {
        return false;
    }
    // Set before any handler runs: a nested DestroyWindow on the same handle then returns false,
    // and the record stays for the lookups below.
    window->destroying = true;
    for (HWND other : desktop.TopLevelWindows()) {
        const Window* owned = desktop.Find(other);
        if (owned && owned->owner == hwnd) {
            DestroyWindowRecord(other);
        }
    }
    // Recorded ahead of WM_DESTROY, while the children are still there to be described.
    if (!window->parent && window->Visible()) {
        RecordScreen(hwnd, false);
    }
    CallWindow(hwnd, WM_DESTROY, 0, 0);
    // Copied, because destroying a child can change the parent's list. Children go between the
    // parent's WM_DESTROY and its WM_NCDESTROY.
    const std::vector<HWND> children = desktop.Find(hwnd)->children;
    for (HWND child : children) {
        DestroyWindowRecord(child);
    }
    CallWindow(hwnd, WM_NCDESTROY, 0, 0);
    window = desktop.Find(hwnd);
    window->thread->KillTimersOf(hwnd);
    // A window's menus go with it.
    if (window->system_menu) {
        desktop.Menus().Destroy(window->system_menu);
    }
    if (window->menu && !window->parent) {
        desktop.Menus().Destroy(window->menu);
    }
    // Falls back to the owner, or to 0 without one. It is set directly, not through
    // SetActiveWindow, which would send WM_ACTIVATE to the dying window.
    if (window->thread->Active() == hwnd) {
        window->thread->SetActive(window->owner);
    }
    desktop.Remove(hwnd);
    return true;
}

// The result is the former visibility, so false can mean either a hidden window or an unknown one.
bool ShowWindowRecord(HWND hwnd, bool show) {
    Desktop& desktop = TheDesktop();
    Window* window = desktop.Find(hwnd);
    if (!window) {
        return false;
    }
    const bool was_visible = window->Visible();
    if (was_visible == show) {
        return was_visible;
    }
    // Hiding is recorded before the style changes, so the description is taken while the window
    // still counts as visible.
    if (!show && !window->parent) {
        RecordScreen(hwnd, false);
    }
    CallWindow(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    window = desktop.Find(hwnd);
    if (!window) {
        return was_visible;
    }
    window->style = show ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
    if (show && !window->parent) {
        desktop.SetForeground(hwnd);
        SetActiveWindow(hwnd);
        // Activation may have hidden it again, as the tray dialog does: then nobody saw it.
        if (IsWindowVisible(hwnd)) {
            RecordScreen(hwnd, true);
        }
    }
    return was_visible;
}

void RecordScreen(HWND hwnd, bool shown) {
    Desktop& desktop = TheDesktop();
    Window* window = desktop.Find(hwnd);
    // Drops repeats: a window that was not recorded as shown, for instance one hidden during its
    // activation, leaves no closing event either.
    if (!window || window->on_screen == shown) {
        return;
    }
    window->on_screen = shown;
    desktop.Screen().Add({desktop.Clock().Now(), shown ? ScreenEvent::kShown : ScreenEvent::kClosed,
                          DescribeWindow(desktop, hwnd)});
}

}  // namespace hvw::win32
