/*
 * Models the taskbar's icons: the list of those shown, the history of changes with their times,
 * and the mouse messages a gesture on one sends to its window. An icon is identified by its window
 * and id together. Its place on the screen follows from its index in the list, so deleting one
 * moves those after it to the right. A taskbar restart empties the list and tells the top-level
 * windows, whose programs must add their icons again.
 */
#include "win32/notification_area.h"

#include <algorithm>

#include "win32/desktop.h"
#include "win32/shell_notify_api.h"
#include "win32/ui_thread.h"
#include "win32/window_messages.h"

namespace hvw::win32 {
namespace {

// The notification area's place: icons 18 pixels apart, left of a clock 50 pixels wide, in a
// taskbar 28 pixels high along the screen's bottom.
constexpr int kIconPitch = 18;
constexpr int kClockWidth = 50;
constexpr int kTaskbarMiddle = 14;

}  // namespace

bool NotificationArea::Add(TrayIcon icon, sim::Microseconds now) {
    if (Find(icon.window, icon.id) != nullptr) {
        return false;
    }
    // The list takes a copy and the history takes the original by move, so the order matters.
    icons_.push_back(icon);
    history_.push_back({now, TrayChange::kAdded, std::move(icon)});
    return true;
}

bool NotificationArea::Modify(const TrayIcon& icon, UINT flags, sim::Microseconds now) {
    const auto found = std::find_if(icons_.begin(), icons_.end(), [&](const TrayIcon& shown) {
        return shown.window == icon.window && shown.id == icon.id;
    });
    if (found == icons_.end()) {
        return false;
    }
    // Fields whose flag is missing keep their old value, whatever `icon` holds for them.
    if ((flags & NIF_MESSAGE) != 0) {
        found->callback_message = icon.callback_message;
    }
    if ((flags & NIF_ICON) != 0) {
        found->icon = icon.icon;
    }
    if ((flags & NIF_TIP) != 0) {
        found->tip = icon.tip;
    }
    history_.push_back({now, TrayChange::kModified, *found});
    return true;
}

bool NotificationArea::Delete(HWND window, UINT id, sim::Microseconds now) {
    const auto found = std::find_if(icons_.begin(), icons_.end(), [&](const TrayIcon& shown) {
        return shown.window == window && shown.id == id;
    });
    if (found == icons_.end()) {
        return false;
    }
    // Recorded before the erase, which invalidates `found`.
    history_.push_back({now, TrayChange::kDeleted, *found});
    icons_.erase(found);
    return true;
}

const TrayIcon* NotificationArea::Find(HWND window, UINT id) const {
    const auto found = std::find_if(icons_.begin(), icons_.end(), [&](const TrayIcon& shown) {
        return shown.window == window && shown.id == id;
    });
    // The pointer goes into icons_, so adding or deleting an icon can invalidate it.
    return found == icons_.end() ? nullptr : &*found;
}

POINT NotificationArea::PlaceOf(const Desktop& desktop, const TrayIcon& icon) const {
    const auto found = std::find_if(icons_.begin(), icons_.end(), [&](const TrayIcon& shown) {
        return shown.window == icon.window && shown.id == icon.id;
    });
    const auto index = static_cast<int>(found - icons_.begin());
    // On a screen 800 by 600 the first icon's middle is at 800 - 50 - 0 - 9 = 741 across and 600 -
    // 14 = 586 down; the second is at 723 across.
    return {desktop.ScreenWidth() - kClockWidth - kIconPitch * index - kIconPitch / 2,
            desktop.ScreenHeight() - kTaskbarMiddle};
}

void NotificationArea::Perform(Desktop& desktop, const TrayIcon& icon, TrayGesture gesture) const {
    const Window* window = desktop.Find(icon.window);
    // Without a callback message there is nothing to send the window, so nothing is posted and the
    // cursor stays where it was.
    if (window == nullptr || icon.callback_message == 0) {
        return;
    }
    desktop.SetCursor(PlaceOf(desktop, icon));
    std::vector<UINT> mouse;
    switch (gesture) {
        case TrayGesture::kClick:
            mouse = {WM_LBUTTONDOWN, WM_LBUTTONUP};
            break;
        case TrayGesture::kRightClick:
            mouse = {WM_RBUTTONDOWN, WM_RBUTTONUP};
            break;
        case TrayGesture::kDoubleClick:
            // Windows sends WM_LBUTTONDBLCLK in place of the second WM_LBUTTONDOWN.
            mouse = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
            break;
        case TrayGesture::kPress:
            mouse = {WM_LBUTTONDOWN};
            break;
        case TrayGesture::kRelease:
            mouse = {WM_LBUTTONUP};
            break;
        case TrayGesture::kRightPress:
            mouse = {WM_RBUTTONDOWN};
            break;
        case TrayGesture::kRightRelease:
            mouse = {WM_RBUTTONUP};
            break;
    }
    for (const UINT message : mouse) {
        // wParam names the icon and lParam the mouse message, both under the callback message
        // number the icon was given.
        window->thread->Post(MSG{icon.window,
                                 icon.callback_message,
                                 static_cast<WPARAM>(icon.id),
                                 static_cast<LPARAM>(message),
                                 0,
                                 {}});
    }
}

void NotificationArea::RestartTaskbar(Desktop& desktop, sim::Microseconds now) {
    icons_.clear();
    history_.push_back({now, TrayChange::kTaskbarRestarted, {}});
    // TaskbarCreated is the message Windows programs listen for to put their icons back.
    const UINT created = desktop.RegisterMessage("TaskbarCreated");
    for (const HWND target : desktop.TopLevelWindows()) {
        desktop.Find(target)->thread->Post(MSG{target, created, 0, 0, 0, {}});
    }
}

}  // namespace hvw::win32
