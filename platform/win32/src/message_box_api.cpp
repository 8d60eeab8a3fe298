/*
 * Shows a message box by entering it in the user's screen record and opening a window for it, then
 * fetches the answer from that record and closes the window. The calling thread stays inside
 * MessageBoxA throughout, but lets others run and handles messages sent to it before the answer is
 * read. MessageBeep just records the beep with its process, type and time.
 */
#include "win32/message_box_api.h"

#include "message_box_window.h"
#include "win32/calling_thread.h"
#include "win32/desktop.h"
#include "win32/last_error.h"
#include "win32/message_box_style.h"
#include "win32/process.h"
#include "win32/ui_thread.h"
#include "win32/user_side.h"
#include "win32/waitable.h"

// The box is a window over its owner while the rest of the machine runs for a moment (what
// others send to this thread is handled meanwhile); the answer is taken then.
INT MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    std::vector<int> buttons = hvw::win32::MessageBoxButtons(uType);
    // A style that yields no buttons fails here, before anything has been shown.
    if (buttons.empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    hvw::win32::Process& process = hvw::win32::CallingProcess();
    hvw::win32::UserSide& user = process.User();
    // Worked out first, because the list of buttons is moved into the record just below.
    const int default_button = hvw::win32::DefaultButton(uType, buttons);
    const std::size_t box = user.Screen().Show({.process_id = process.Id(),
                                                .program = process.ImageName(),
                                                .owner = hWnd,
                                                .caption = lpCaption ? lpCaption : "Error",
                                                .text = lpText ? lpText : "",
                                                .type = uType,
                                                .buttons = std::move(buttons),
                                                .icon = uType & MB_ICONMASK,
                                                .default_button = default_button,
                                                .shown_at = user.Clock().Now()});
    // The reference into the list of boxes is used only to open the window, before other code gets
    // to run and perhaps adds boxes.
    const hvw::win32::MessageBoxRecord& shown = user.Screen().MessageBoxes()[box];
    const hvw::win32::MessageBoxWindow window = hvw::win32::OpenMessageBoxWindow(
        hWnd, shown.caption, shown.text, shown.icon, shown.buttons, shown.default_button);
    hvw::win32::BlockUntil({}, user.Clock().Now());
    hvw::win32::CurrentUiThread().HandleSentMessages();
    // Read only after sent messages have been handled, and then passed on so that the window
    // closes with the same answer the caller gets.
    const int answer = user.Screen().Answer(box);
    hvw::win32::CloseMessageBoxWindow(window, answer);
    return answer;
}

BOOL MessageBeep(UINT uType) {
    hvw::win32::Process& process = hvw::win32::CallingProcess();
    process.User().Screen().Beep({process.Id(), uType, process.User().Clock().Now()});
    return TRUE;
}
