#pragma once

// The taskbar's notification area: the icons programs put there (Shell_NotifyIconA), each with
// its window, id, callback message, icon and tooltip, and every change in order for a test or
// hvwsim to read. What a person does to an icon reaches its window as the callback message, the
// icon's id in wParam and the mouse message in lParam. When the taskbar restarts its icons are
// gone and every top-level window hears the registered message "TaskbarCreated".

#include <optional>
#include <string>
#include <vector>

#include "sim/virtual_time.h"
#include "win32/window_types.h"

namespace hvw::win32 {

class Desktop;

struct TrayIcon {
    HWND window = 0;
    UINT id = 0;
    UINT callback_message = 0;  // 0: the icon tells its window nothing
    HICON icon = 0;
    std::string tip;
};

enum class TrayChange { kAdded, kModified, kDeleted, kTaskbarRestarted };

struct TrayEvent {
    sim::Microseconds time = 0;
    TrayChange change = TrayChange::kAdded;
    TrayIcon icon;  // as it stood after the change; empty for a restart
};

enum class TrayGesture {
    kClick,
    kRightClick,
    kDoubleClick,
    kPress,
    kRelease,
    kRightPress,
    kRightRelease
};

class NotificationArea {
  public:
    // False for an icon already there (add), or one that is not (modify, delete).
    bool Add(TrayIcon icon, sim::Microseconds now);
    // Changes what `flags` (NIF_...) names.
    bool Modify(const TrayIcon& icon, UINT flags, sim::Microseconds now);
    bool Delete(HWND window, UINT id, sim::Microseconds now);
    // The icons of a window that went away without deleting them stay, as the shell keeps them
    // until the mouse passes over them.
    const std::vector<TrayIcon>& Icons() const { return icons_; }
    const TrayIcon* Find(HWND window, UINT id) const;
    const std::vector<TrayEvent>& History() const { return history_; }

    // Where the icon sits on the screen, right to left from the clock.
    POINT PlaceOf(const Desktop& desktop, const TrayIcon& icon) const;
    // Posts the gesture's mouse messages to the icon's window, the cursor on the icon.
    void Perform(Desktop& desktop, const TrayIcon& icon, TrayGesture gesture) const;
    // The taskbar restarts: its icons go, and every top-level window is told.
    void RestartTaskbar(Desktop& desktop, sim::Microseconds now);

  private:
    std::vector<TrayIcon> icons_;
    std::vector<TrayEvent> history_;
};

}  // namespace hvw::win32
