/*
 * Builds a message box out of ordinary dialog and control records and later takes it down again.
 * Opening creates the frame, fills it with an optional icon, the text and a row of buttons,
 * disables the owner and moves the focus to the default button. The returned MessageBoxWindow
 * carries what closing needs: the box, the owner to enable again and the earlier focus. Closing
 * sends the click of the chosen button to the box before the window is destroyed.
 */
#include "message_box_window.h"

#include "dialog_state.h"
#include "win32/desktop.h"
#include "win32/dialog_api.h"
#include "win32/picture_api.h"
#include "win32/resource_styles.h"
#include "win32/ui_thread.h"
#include "window_calls.h"
#include "window_lifecycle.h"

namespace hvw::win32 {
namespace {

// The id Windows gives a box's text.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;

const char* ButtonText(int id) {
    switch (id) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "&Abort";
        case IDRETRY:
            return "&Retry";
        case IDIGNORE:
            return "&Ignore";
        case IDYES:
            return "&Yes";
        default:
            return "&No";
    }
}

// A button's control id is its answer, so a click ends the dialog with the id in the low word of
// wParam.
LONG_PTR BoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Climbs the parent links until a window has none; an unknown handle, or a parent that cannot be
// found, gives 0.
HWND TopLevelOf(HWND hwnd) {
    const Desktop& desktop = TheDesktop();
    const Window* window = desktop.Find(hwnd);
    while (window && window->parent) {
        window = desktop.Find(window->parent);
    }
    return window ? window->handle : 0;
}

void AddChild(HWND box, const char* window_class, const std::string& text, DWORD style, int id,
              RECT rect) {
    WindowCreation child;
    child.class_name = window_class;
    child.text = text;
    child.style = WS_CHILD | WS_VISIBLE | style;
    child.rect = rect;
    child.parent = box;
    // A child window has no menu, so this field carries its control id, as in CreateWindow.
    child.menu = static_cast<HMENU>(id);
    CreateWindowRecord(child);
}

}  // namespace

MessageBoxWindow OpenMessageBoxWindow(HWND owner, const std::string& caption,
                                      const std::string& text, UINT icon,
                                      const std::vector<int>& buttons, int default_button) {
    MessageBoxWindow window{0, TopLevelOf(owner), GetFocus()};
    // Each button takes 80 pixels and the margins 20: four would need 340, while two need 180 and
    // get the minimum of 240.
    const LONG width = std::max<LONG>(240, static_cast<LONG>(buttons.size()) * 80 + 20);
    WindowCreation frame;
    frame.ex_style = WS_EX_DLGMODALFRAME;
    frame.class_name = WC_DIALOG;
    frame.text = caption;
    frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    frame.rect = RECT{200, 200, 200 + width, 320};
    frame.parent = window.owner;
    window.box = CreateWindowRecord(frame);
    Window* box = TheDesktop().Find(window.box);
    box->screen_kind = "message box";
    box->control = std::make_unique<DialogState>();
    SetWindowLongPtrA(window.box, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&BoxProcedure));
    if (icon) {
        AddChild(window.box, WC_STATICA, {}, SS_ICON, kIconId, RECT{10, 10, 42, 42});
        // The system icon ids follow the icon bits: MB_ICONHAND is 0x10, which gives 32513, and
        // MB_ICONASTERISK is 0x40, which gives 32516.
        const HICON shown = LoadIconA(0, MAKEINTRESOURCEA(static_cast<WORD>(32512 + (icon >> 4))));
        SendMessageA(GetDlgItem(window.box, kIconId), STM_SETICON, shown, 0);
    }
    AddChild(window.box, WC_STATICA, text, SS_LEFT | SS_NOPREFIX, kTextId,
             RECT{52, 10, width - 10, 60});
    LONG x = 10;
    for (const int button : buttons) {
        AddChild(window.box, WC_BUTTONA, ButtonText(button),
                 WS_TABSTOP | (button == default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), button,
                 RECT{x, 80, x + 72, 102});
        x += 80;
    }
    if (window.owner && IsWindowEnabled(window.owner)) {
        EnableWindow(window.owner, FALSE);
    } else {
        // An owner that was already disabled is forgotten, so closing does not enable a window
        // that something else disabled.
        window.owner = 0;
    }
    ShowWindowRecord(window.box, true);
    SetFocus(GetDlgItem(window.box, default_button));
    return window;
}

void CloseMessageBoxWindow(const MessageBoxWindow& window, int answer) {
    SendMessageA(window.box, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(answer), BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(window.box, answer)));
    if (window.owner) {
        EnableWindow(window.owner, TRUE);
    }
    DestroyWindowRecord(window.box);
    if (window.focus && IsWindow(window.focus)) {
        SetFocus(window.focus);
    }
}

}  // namespace hvw::win32
