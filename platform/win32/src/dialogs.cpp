/*
 * Builds dialogs from templates and runs them. CreateFromTemplate makes the hidden window,
 * attaches its state and procedure, creates the controls and sends WM_INITDIALOG; the modeless
 * functions then return the window, while the modal ones disable the owner and pump messages until
 * EndDialog sets the ended flag. That flag and the result travel through the DialogState, so
 * EndDialog can be called from deep inside the dialog's procedure. The item functions find a
 * control by its id and pass the work on as a message or text call.
 */
#include <cstdio>
#include <cstdlib>

#include "dialog_state.h"
#include "resource_lookup.h"
#include "win32/desktop.h"
#include "win32/dialog_api.h"
#include "win32/menu_api.h"
#include "win32/picture_api.h"
#include "win32/resource_styles.h"
#include "win32/ui_thread.h"
#include "window_calls.h"
#include "window_lifecycle.h"

using hvw::win32::DialogOf;
using hvw::win32::DialogState;
using hvw::win32::TheDesktop;

namespace {

std::string ClassOf(const hvw::win32::NameOrOrdinal& name) {
    if (!name.IsOrdinal()) {
        return name.Name();
    }
    // Templates may name the standard classes by atom; an ordinal without a case here is taken as
    // a scroll bar.
    switch (name.Ordinal()) {
        case kButtonClassAtom:
            return WC_BUTTONA;
        case kEditClassAtom:
            return WC_EDITA;
        case kStaticClassAtom:
            return WC_STATICA;
        case kListBoxClassAtom:
            return WC_LISTBOXA;
        case kComboBoxClassAtom:
            return WC_COMBOBOXA;
        default:
            return "ScrollBar";
    }
}

RECT ToPixels(const hvw::win32::DialogRect& units, int base_x, int base_y) {
    // Four horizontal units make one base_x and eight vertical ones one base_y: with 8 and 16, the
    // units 10, 10, 50, 14 give the rectangle 20, 20, 120, 48. The size is scaled apart from the
    // position, so equal controls come out equally large wherever they stand.
    const LONG x = units.x * base_x / 4;
    const LONG y = units.y * base_y / 8;
    return RECT{x, y, x + units.cx * base_x / 4, y + units.cy * base_y / 8};
}

RECT UnitsRect(const hvw::win32::DialogRect& units) {
    return RECT{units.x, units.y, units.x + units.cx, units.y + units.cy};
}

bool MakeItem(HWND dialog, const hvw::win32::DialogItem& item, int base_x, int base_y,
              HINSTANCE instance) {
    const bool ordinal_text = item.text.IsOrdinal();
    const std::string text = item.text.Name();
    const RECT rect = ToPixels(item.rect, base_x, base_y);
    const HWND control = hvw::win32::CreateWindowRecord(
        {item.ex_style, ClassOf(item.window_class), text, item.style | WS_CHILD, rect, dialog,
         static_cast<HMENU>(item.id), 0, nullptr, UnitsRect(item.rect)});
    if (!control) {
        return false;
    }
    if (ordinal_text) {
        SendMessageA(control, STM_SETICON,
                     LoadIconA(instance, MAKEINTRESOURCEA(item.text.Ordinal())), 0);
    }
    const std::string class_name = ClassOf(item.window_class);
    const UINT add = class_name == WC_COMBOBOXA ? CB_ADDSTRING : LB_ADDSTRING;
    for (const std::string& entry : item.initial_entries) {
        SendMessageA(control, add, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    return true;
}

HWND FirstTabStop(HWND dialog) {
    return GetNextDlgTabItem(dialog, 0, FALSE);
}

HWND CreateFromTemplate(HINSTANCE instance, const hvw::win32::DialogTemplate& dialog_template,
                        HWND parent, DLGPROC procedure, LPARAM param) {
    int base_x = 8;
    int base_y = 16;
    if ((dialog_template.style & DS_SETFONT) && dialog_template.font) {
        // Estimates the base units from the point size, adding 4 to round to the nearest: 8 points
        // give 52 / 8 = 6 and 108 / 8 = 13.
        base_x = (dialog_template.font->point_size * 6 + 4) / 8;
        base_y = (dialog_template.font->point_size * 13 + 4) / 8;
    }
    RECT rect = ToPixels(dialog_template.rect, base_x, base_y);
    const std::string window_class =
        dialog_template.window_class ? *dialog_template.window_class : std::string(WC_DIALOG);
    // Created hidden, whatever the template says, so the dialog is not seen before WM_INITDIALOG
    // has filled it; the callers show it.
    const HWND dialog = hvw::win32::CreateWindowRecord(
        {dialog_template.ex_style, window_class, dialog_template.caption,
         dialog_template.style & ~WS_VISIBLE, rect, parent, 0, 0, nullptr,
         UnitsRect(dialog_template.rect)});
    if (!dialog) {
        return 0;
    }
    auto state = std::make_unique<DialogState>();
    state->base_x = base_x;
    state->base_y = base_y;
    // State and procedure go in before the controls, so notifications from their creation can
    // already reach the dialog's procedure.
    TheDesktop().Find(dialog)->control = std::move(state);
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    if (dialog_template.menu) {
        const hvw::win32::ResourceModule* resources = hvw::win32::ResourcesOf(instance);
        if (const auto* menu = resources ? resources->FindMenu(*dialog_template.menu) : nullptr) {
            SetMenu(dialog, TheDesktop().Menus().Load(*menu));
        }
    }
    for (const hvw::win32::DialogItem& item : dialog_template.items) {
        if (!MakeItem(dialog, item, base_x, base_y, instance) &&
            !(dialog_template.style & DS_NOFAILCREATE)) {
            // DS_NOFAILCREATE keeps a dialog with some controls missing; without it one failure
            // takes down the whole window.
            hvw::win32::DestroyWindowRecord(dialog);
            return 0;
        }
    }
    const HWND first = FirstTabStop(dialog);
    // TRUE from WM_INITDIALOG asks for the focus on the first tab stop; a procedure that set the
    // focus itself returns FALSE.
    if (SendMessageA(dialog, WM_INITDIALOG, first, param) && first) {
        SetFocus(first);
    }
    return IsWindow(dialog) ? dialog : 0;
}

// The module's dialog template of that name or id; null when it has none.
const hvw::win32::DialogTemplate* DialogOf(HINSTANCE instance, LPCSTR name) {
    const hvw::win32::ResourceModule* resources = hvw::win32::ResourcesOf(instance);
    return resources ? resources->FindDialog(hvw::win32::ResourceName(name)) : nullptr;
}

}  // namespace

HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    return CreateDialogIndirectParamA(hInstance, DialogOf(hInstance, lpTemplateName), hWndParent,
                                      lpDialogFunc, dwInitParam);
}

LONG_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                         DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    return DialogBoxIndirectParamA(hInstance, DialogOf(hInstance, lpTemplateName), hWndParent,
                                   lpDialogFunc, dwInitParam);
}

HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (!lpTemplate) {
        return 0;
    }
    const HWND dialog =
        CreateFromTemplate(hInstance, *lpTemplate, hWndParent, lpDialogFunc, dwInitParam);
    if (dialog && (lpTemplate->style & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOW);
    }
    return dialog;
}

LONG_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                 HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (!hDialogTemplate) {
        return -1;
    }
    // The owner stays disabled while the dialog runs.
    HWND owner = hWndParent;
    // Climbs to the top-level window, since disabling a child alone would leave the rest of its
    // window usable.
    for (const hvw::win32::Window* window = TheDesktop().Find(owner); window && window->parent;
         window = TheDesktop().Find(owner)) {
        owner = window->parent;
    }
    // Only an owner that was enabled is enabled again afterwards, so nested dialogs do not free a
    // window that an outer one has blocked.
    const bool disable_owner = owner && IsWindowEnabled(owner);
    if (disable_owner) {
        EnableWindow(owner, FALSE);
    }
    const HWND dialog =
        CreateFromTemplate(hInstance, *hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam);
    if (!dialog) {
        if (disable_owner) {
            EnableWindow(owner, TRUE);
        }
        return -1;
    }
    // EndDialog may already have been called in WM_INITDIALOG; the dialog is then not shown here.
    if (!DialogOf(dialog)->ended) {
        ShowWindow(dialog, SW_SHOW);
    }
    MSG message;
    // The window is tested first because a message may have destroyed the dialog, and its state
    // with it.
    while (IsWindow(dialog) && !DialogOf(dialog)->ended) {
        if (!GetMessageA(&message, 0, 0, 0)) {
            // WM_QUIT is posted again so that the message loop around this one ends too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    const LONG_PTR result = IsWindow(dialog) ? DialogOf(dialog)->result : -1;
    // Enabled before the dialog goes, so that activation can return to the owner; the result is
    // read earlier still because it dies with the window.
    if (disable_owner) {
        EnableWindow(owner, TRUE);
    }
    DestroyWindow(dialog);
    return result;
}

BOOL EndDialog(HWND hDlg, LONG_PTR nResult) {
    DialogState* state = DialogOf(hDlg);
    if (!state) {
        return FALSE;
    }
    state->ended = true;
    state->result = nResult;
    // Only marks and hides: the window lives on until the modal loop destroys it, so the calling
    // procedure can finish its work. A modeless dialog has to be destroyed by its creator.
    ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, RECT* lpRect) {
    const DialogState* state = DialogOf(hDlg);
    if (!state || !lpRect) {
        return FALSE;
    }
    lpRect->left = lpRect->left * state->base_x / 4;
    lpRect->right = lpRect->right * state->base_x / 4;
    lpRect->top = lpRect->top * state->base_y / 8;
    lpRect->bottom = lpRect->bottom * state->base_y / 8;
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
    const HWND item = GetDlgItem(hDlg, nIDDlgItem);
    if (!item) {
        if (lpString && cchMax > 0) {
            lpString[0] = '\0';
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, lpString, cchMax));
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    const HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SetWindowTextA(item, lpString) : FALSE;
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
    char text[64] = {};
    GetDlgItemTextA(hDlg, nIDDlgItem, text, sizeof text);
    const char* start = text;
    while (*start == ' ') {
        ++start;
    }
    char* end = nullptr;
    // A number too large for strtoull comes back as the largest value, turns into -1 in the cast
    // and fails the test for value >= 0.
    const long long value = bSigned ? std::strtoll(start, &end, 10)
                                    : static_cast<long long>(std::strtoull(start, &end, 10));
    while (end && *end == ' ') {
        ++end;
    }
    // Digits must be present and nothing but spaces may surround them: " 42 " gives 42, "42px"
    // fails. strtoull accepts a minus sign, hence the separate test.
    const bool good = end != start && end && *end == '\0' && (bSigned || *start != '-') &&
                      (bSigned ? value >= INT32_MIN && value <= INT32_MAX
                               : value >= 0 && value <= static_cast<long long>(UINT32_MAX));
    // The only way for the caller to tell a real 0 from a failure.
    if (lpTranslated) {
        *lpTranslated = good ? TRUE : FALSE;
    }
    return good ? static_cast<UINT>(value) : 0;
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
    // The longest text, -2147483648, takes 12 characters with its terminator.
    char text[16];
    if (bSigned) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
    } else {
        std::snprintf(text, sizeof text, "%u", uValue);
    }
    return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    const HWND item = GetDlgItem(hDlg, nIDButton);
    if (!item) {
        return FALSE;
    }
    SendMessageA(item, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    const HWND item = GetDlgItem(hDlg, nIDButton);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // Both ends are included and gaps in the ids are skipped; an nIDCheckButton outside the range
    // clears the whole group.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (const HWND item = GetDlgItem(hDlg, id)) {
            SendMessageA(item, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    return TRUE;
}
