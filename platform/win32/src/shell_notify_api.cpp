/*
 * Turns a tray icon call into an add, modify or delete on the shell's notification area, passing
 * the current clock time along with each.
 */
#include "win32/shell_notify_api.h"

#include <cstring>
#include <string>

#include "win32/calling_thread.h"
#include "win32/desktop.h"
#include "win32/shell_side.h"
#include "win32/user_side.h"

BOOL Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA lpData) {
    hvw::win32::UserSide& user = hvw::win32::CallingUserSide();
    // A structure smaller than the one declared here is refused before its later fields are read;
    // a larger one is accepted.
    if (lpData == nullptr || lpData->cbSize < sizeof(NOTIFYICONDATAA)) {
        return FALSE;
    }
    hvw::win32::NotificationArea& tray = hvw::win32::CallingShell().Tray();
    const hvw::sim::Microseconds now = user.Clock().Now();
    const UINT flags = lpData->uFlags;
    hvw::win32::TrayIcon icon;
    icon.window = lpData->hWnd;
    icon.id = lpData->uID;
    // Fields are copied only when their flag is set, because without it the caller may have left
    // them unfilled.
    if ((flags & NIF_MESSAGE) != 0) {
        icon.callback_message = lpData->uCallbackMessage;
    }
    if ((flags & NIF_ICON) != 0) {
        icon.icon = lpData->hIcon;
    }
    if ((flags & NIF_TIP) != 0) {
        // The tip need not be terminated. At most one character less than the array is read, so
        // the length stays bounded.
        icon.tip.assign(lpData->szTip, strnlen(lpData->szTip, sizeof lpData->szTip - 1));
    }
    switch (dwMessage) {
        case NIM_ADD:
            // The owning window must exist. If it does not, the tray is not asked to add anything.
            return user.Windows().Find(lpData->hWnd) != nullptr && tray.Add(icon, now);
        case NIM_MODIFY:
            // The flags go along so that a field left out can be told from one set to zero.
            return tray.Modify(icon, flags, now);
        case NIM_DELETE:
            return tray.Delete(lpData->hWnd, lpData->uID, now);
        default:
            return FALSE;
    }
}
