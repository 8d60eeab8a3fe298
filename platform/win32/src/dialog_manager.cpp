/*
 * Runs the behaviour that dialogs share: a message goes first to the dialog's own procedure, and
 * what that leaves unhandled gets the default treatment of focus, default button and closing.
 * IsDialogMessageA sits in front of this in a message loop and turns Tab, Enter and Escape into
 * focus moves and button presses, unless the focused control asks for those keys. The default
 * button and the saved focus live in the DialogState attached to the window.
 */
#include "controls.h"
#include "dialog_state.h"
#include "win32/dialog_api.h"
#include "win32/dialog_command_ids.h"
#include "win32/resource_styles.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

// The messages whose answer a dialog procedure returns itself rather than in DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_CTLCOLOR;
}

bool IsButton(HWND hwnd) {
    const Window* window = TheDesktop().Find(hwnd);
    return window && window->class_name == WC_BUTTONA;
}

int DefaultId(HWND dialog, const DialogState& state) {
    if (state.default_id) {
        return state.default_id;
    }
    for (HWND child : TheDesktop().Find(dialog)->children) {
        const Window* window = TheDesktop().Find(child);
        if (IsButton(child) && (window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return window->id;
        }
    }
    return IDOK;
}

void SetDefault(HWND dialog, DialogState& state, int id) {
    for (HWND child : TheDesktop().Find(dialog)->children) {
        const Window* window = TheDesktop().Find(child);
        if (!IsButton(child)) {
            continue;
        }
        // Only the two push button styles are swapped; check boxes and other kinds keep theirs
        // even when the id matches.
        const DWORD kind = window->style & BS_TYPEMASK;
        if (window->id == id && kind == BS_PUSHBUTTON) {
            SendMessageA(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        } else if (window->id != id && kind == BS_DEFPUSHBUTTON) {
            SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
    }
    // Stored even when no child has the id; 0 sends DefaultId back to searching the styles.
    state.default_id = id;
}

// The dialog's child that holds `hwnd` (a combo box for its edit field).
HWND ChildOfDialog(HWND dialog, HWND hwnd) {
    const Desktop& desktop = TheDesktop();
    for (const Window* window = desktop.Find(hwnd); window; window = desktop.Find(window->parent)) {
        if (window->parent == dialog) {
            return window->handle;
        }
    }
    return 0;
}

void PressButton(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    // A missing button still sends its command, so Escape reaches a dialog without a Cancel
    // button; a disabled one only beeps.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 static_cast<LPARAM>(button));
}

void Tab(HWND dialog, HWND from, bool backwards) {
    // When the focus is on the dialog itself ChildOfDialog gives 0, and the search starts at the
    // first or last stop.
    const HWND next = GetNextDlgTabItem(dialog, ChildOfDialog(dialog, from), backwards);
    if (!next) {
        return;
    }
    SetFocus(next);
    // Entering an edit field by Tab selects its whole text: 0 to -1 means everything.
    if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageA(next, EM_SETSEL, 0, -1);
    }
}

LRESULT DefaultDialogHandling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until CreateFromTemplate has attached the state, so messages sent during creation find
    // none.
    DialogState* state = DialogOf(hwnd);
    switch (message) {
        case WM_CLOSE:
            // Closing acts as a press of Cancel: the dialog's procedure decides what happens, and
            // a disabled Cancel button blocks it.
            PressButton(hwnd, IDCANCEL);
            return 0;
        case DM_GETDEFID:
            return state ? MAKELRESULT(static_cast<WORD>(DefaultId(hwnd, *state)), DC_HASDEFID) : 0;
        case DM_SETDEFID:
            if (state) {
                SetDefault(hwnd, *state, static_cast<int>(wParam));
            }
            return TRUE;
        case WM_NEXTDLGCTL:
            // With lParam set, wParam is the control's handle; otherwise it gives only the
            // direction.
            if (lParam) {
                SetFocus(static_cast<HWND>(wParam));
            } else {
                Tab(hwnd, TheDesktop().Focus(), wParam != 0);
            }
            return 0;
        case WM_SETFOCUS:
            if (const HWND first = GetNextDlgTabItem(hwnd, 0, FALSE)) {
                SetFocus(first);
            }
            return 0;
        case WM_ACTIVATE:
            // The focus leaves with the dialog and comes back to where it was.
            if (state && LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = TheDesktop().Focus();
                // A focus outside the dialog is not remembered, so the return falls back to the
                // first tab stop.
                state->saved_focus = IsChild(hwnd, focus) ? focus : 0;
            } else if (state && !IsChild(hwnd, TheDesktop().Focus())) {
                // The remembered control may have been destroyed meanwhile.
                const HWND back = IsWindow(state->saved_focus) ? state->saved_focus
                                                               : GetNextDlgTabItem(hwnd, 0, FALSE);
                if (back) {
                    SetFocus(back);
                }
            }
            return 0;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_ERASEBKGND:
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

DialogState* DialogOf(HWND hwnd) {
    Window* window = TheDesktop().Find(hwnd);
    return window && window->control ? dynamic_cast<DialogState*>(window->control.get()) : nullptr;
}

LRESULT DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC));
    if (procedure) {
        // Cleared so that an answer left from an earlier message is not returned. A message sent
        // to this dialog from within the procedure clears it again, so the procedure must set its
        // result last.
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
        const LONG_PTR handled = procedure(hwnd, message, wParam, lParam);
        if (handled) {
            return AnswersDirectly(message) ? handled : GetWindowLongPtrA(hwnd, DWLP_MSGRESULT);
        }
    }
    return DefaultDialogHandling(hwnd, message, wParam, lParam);
}

}  // namespace hvw::win32

using hvw::win32::TheDesktop;
using hvw::win32::Window;

LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return hvw::win32::DialogProcedure(hDlg, Msg, wParam, lParam);
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    const Window* dialog = TheDesktop().Find(hDlg);
    if (!dialog) {
        return 0;
    }
    std::vector<HWND> stops;
    for (HWND child : dialog->children) {
        const Window* window = TheDesktop().Find(child);
        if ((window->style & WS_TABSTOP) && window->Visible() && window->Enabled()) {
            stops.push_back(child);
        }
    }
    if (stops.empty()) {
        return 0;
    }
    const auto at = std::find(stops.begin(), stops.end(), hCtl);
    // A control that is no stop, or 0, starts the walk at one end.
    if (at == stops.end()) {
        return bPrevious ? stops.back() : stops.front();
    }
    const std::size_t index = static_cast<std::size_t>(at - stops.begin());
    const std::size_t count = stops.size();
    // count is added because index is unsigned: of three stops, going back from index 0 gives (0 +
    // 3 - 1) % 3 = 2, the last.
    return stops[bPrevious ? (index + count - 1) % count : (index + 1) % count];
}

BOOL IsDialogMessageA(HWND hDlg, MSG* lpMsg) {
    if (!lpMsg || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))) {
        return FALSE;
    }
    if (lpMsg->message == WM_KEYDOWN) {
        // The focused control is asked first which keys it wants for itself, such as Tab in a
        // multi-line edit field.
        const LRESULT code = SendMessageA(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam,
                                          reinterpret_cast<LPARAM>(lpMsg));
        const bool wants_all = (code & DLGC_WANTALLKEYS) != 0;
        switch (lpMsg->wParam) {
            case VK_TAB:
                if (!wants_all && !(code & DLGC_WANTTAB)) {
                    hvw::win32::Tab(hDlg, lpMsg->hwnd, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
                    return TRUE;
                }
                break;
            case VK_RETURN:
                if (!wants_all) {
                    // Enter presses the focused push button if there is one, otherwise the
                    // dialog's default button.
                    const int id = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                                       ? GetDlgCtrlID(lpMsg->hwnd)
                                       : LOWORD(static_cast<std::uintptr_t>(
                                             SendMessageA(hDlg, DM_GETDEFID, 0, 0)));
                    hvw::win32::PressButton(hDlg, id);
                    return TRUE;
                }
                break;
            case VK_ESCAPE:
                if (!wants_all) {
                    hvw::win32::PressButton(hDlg, IDCANCEL);
                    return TRUE;
                }
                break;
            default:
                break;
        }
    }
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    // TRUE means the message has been dealt with already; a caller that dispatches it too would
    // deliver it twice.
    return TRUE;
}
