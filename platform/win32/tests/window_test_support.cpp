/*
 * Supplies window and dialog procedures that let a test watch or answer messages. The test's
 * pointer travels as the creation parameter, is stored in the window's own data by the first
 * message that carries it, and is read back from there for later ones. Since only the address is
 * kept, the log, handler or script must outlive the window's last message.
 */
#include "window_test_support.h"

#include "win32/resource_styles.h"

namespace hvw::win32::testing {
namespace {

LRESULT RecorderProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // A message that comes before WM_NCCREATE finds no pointer and is passed on unlogged. Logging
    // precedes DefWindowProcA, so messages sent by the default processing appear after the one
    // that caused them.
    if (auto* log = reinterpret_cast<std::vector<Seen>*>(GetWindowLongPtrA(hwnd, GWL_USERDATA))) {
        log->push_back({hwnd, message, wParam, lParam, CallingDesktop().Clock().Now()});
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT HandledProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (auto* handler = reinterpret_cast<Handler*>(GetWindowLongPtrA(hwnd, GWL_USERDATA))) {
        // The test is whether an answer exists, not whether it is nonzero. A handler that returns
        // 0 for WM_CLOSE keeps the window open, while nullopt lets the default processing destroy
        // it.
        if (const std::optional<LRESULT> answer = (*handler)(hwnd, message, wParam, lParam)) {
            return *answer;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

HWND MakeHandledWindow(const char* title, Handler& handler) {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = HandledProcedure;
    window_class.lpszClassName = "Handled";
    // The result is ignored because a repeated registration merely fails and leaves the existing
    // class usable, so several windows can be made in one test.
    RegisterClassA(&window_class);
    return CreateWindowExA(0, "Handled", title, WS_POPUP, 0, 0, 100, 100, 0, 0, 0, &handler);
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageA(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // GetMessageA has filled in WM_QUIT when it returns 0, so wParam holds the value given to
    // PostQuitMessage.
    return static_cast<int>(message.wParam);
}

void RegisterRecorderClass() {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = RecorderProcedure;
    window_class.lpszClassName = "Recorder";
    RegisterClassA(&window_class);
}

HWND MakeRecorder(std::vector<Seen>& log, const char* title, HWND parent) {
    RegisterRecorderClass();
    return CreateWindowExA(0, "Recorder", title, parent ? WS_CHILD : WS_POPUP, 0, 0, 100, 100,
                           parent, 0, 0, &log);
}

std::vector<UINT> MessagesOf(const std::vector<Seen>& log, UINT only) {
    std::vector<UINT> messages;
    for (const Seen& seen : log) {
        // Zero stands for no filter, so WM_NULL, whose number is 0, can't be picked out alone.
        if (!only || seen.message == only) {
            messages.push_back(seen.message);
        }
    }
    return messages;
}

}  // namespace hvw::win32::testing

#include "dialog_test_support.h"

namespace hvw::win32::testing {

LONG_PTR ScriptedDialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The script arrives as the dialog's creation parameter. Messages before WM_INITDIALOG find
    // none and get FALSE, which leaves them to the default dialog handling.
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
    }
    auto* script = reinterpret_cast<DialogScript*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!script) {
        return FALSE;
    }
    // Controls put their window handle in lParam; menu and accelerator commands have 0 there and
    // aren't noted.
    if (message == WM_COMMAND && lParam) {
        script->notices.emplace_back(LOWORD(wParam), HIWORD(wParam));
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        script->notices.emplace_back(static_cast<int>(header->idFrom), header->code);
    }
    return script->on ? script->on(hwnd, message, wParam, lParam) : FALSE;
}

}  // namespace hvw::win32::testing
