#include "win32/message_box_api.h"

#include "context/thread_context.h"
#include "win32/calling_thread.h"
#include "win32/last_error.h"
#include "win32/message_box_style.h"
#include "win32/process.h"
#include "win32/user_side.h"
#include "win32/waitable.h"

// The box is up while the rest of the machine runs for a moment; the answer is taken then.
INT MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    std::vector<int> buttons = hvw::win32::MessageBoxButtons(uType);
    if (buttons.empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    hvw::win32::Process& process = hvw::win32::CallingProcess();
    hvw::win32::UserSide& user = process.User();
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
    hvw::win32::BlockUntil({}, user.Clock().Now());
    return user.Screen().Answer(box);
}

namespace hvw::win32 {
// In the window layer: the beep heard on the calling thread's desktop, when it has one.
void HearOnDesktop(UINT type);
}  // namespace hvw::win32

// Heard on the desktop the thread's windows are on, and logged for the process making it.
BOOL MessageBeep(UINT uType) {
    hvw::win32::HearOnDesktop(uType);
    if (hvw::context::CurrentThread().machine.thread != nullptr) {
        hvw::win32::Process& process = hvw::win32::CallingProcess();
        process.User().Screen().Beep({process.Id(), uType, process.User().Clock().Now()});
    }
    return TRUE;
}
