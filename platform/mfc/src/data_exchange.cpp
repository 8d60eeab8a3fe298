/*
 * Moves values between a window's controls and its members, in the direction m_bSaveAndValidate
 * gives. UpdateData runs DoDataExchange, whose DDX calls prepare a control by id and then read or
 * write it. The DDV check works on the control prepared last, so it belongs right after the DDX
 * call for the same field. A failure travels as a CUserException: it skips the rest of the
 * exchange and makes UpdateData return FALSE, while members already stored keep their new values.
 */
#include "mfc/data_exchange.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "mfc/class_library_strings.h"
#include "mfc/message_box.h"
#include "process_state.h"

namespace {

// A whole number the way the class library reads one: blanks around it, digits, nothing else;
// the unsigned form refuses a sign. 32-bit, saturating as the C library's conversion does.
bool ScanNumber(const char* text, bool is_signed, long long& value) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    const char first = *text;
    if (!is_signed && first == '-') {
        return false;
    }
    char* end = nullptr;
    long long scanned = std::strtoll(text, &end, 10);
    if (is_signed) {
        // Numbers out of range are pulled in, not refused: "3000000000" becomes 2147483647 in the
        // signed form.
        scanned = std::clamp<long long>(scanned, INT32_MIN, INT32_MAX);
    } else {
        scanned = std::clamp<long long>(scanned, 0, UINT32_MAX);
    }
    // The conversion also gives 0 when it finds no digits, so a zero counts only if the text began
    // with '0'. That refuses an empty field and "abc", and also "-0".
    if (scanned == 0 && first != '0') {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    // end stands behind the last digit and any blanks, so "12 " passes while "12a" and "1.5" fail.
    if (*end != '\0') {
        return false;
    }
    value = scanned;
    return true;
}

void SetTextIfDifferent(HWND control, LPCSTR text) {
    CString current;
    CWnd::FromHandle(control)->GetWindowText(current);
    // Setting the same text again would repaint the control and reset an edit control's selection.
    if (current.View() != std::string_view(text)) {
        SetWindowTextA(control, text);
    }
}

// The shared body of the int and UINT forms of DDX_Text. Saving looks at no more than 63
// characters of the control's text.
template <typename Number>
void NumberText(CDataExchange* exchange, int id, Number& value, bool is_signed) {
    const HWND control = exchange->PrepareEditCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        char text[64] = {};
        GetWindowTextA(control, text, sizeof text);
        long long scanned = 0;
        if (!ScanNumber(text, is_signed, scanned)) {
            AfxMessageBox(is_signed ? AFX_IDP_PARSE_INT : AFX_IDP_PARSE_UINT);
            // Fail throws, so the member keeps its old value when the text is not a number.
            exchange->Fail();
        }
        value = static_cast<Number>(scanned);
        return;
    }
    char text[32];
    if (is_signed) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    }
    SetTextIfDifferent(control, text);
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL save_and_validate)
    : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}

// Records the control for Fail and DDV_MaxChars. An id the dialog lacks throws before the record
// changes.
HWND CDataExchange::PrepareCtrl(int id) {
    const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (control == 0) {
        throw CUserException();
    }
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    const HWND control = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

// Never returns. When saving, it first moves the focus to the control prepared last and, in an
// edit control, selects the whole text (0 to -1), so that typing replaces it.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl != 0) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) {
            SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
        }
    }
    throw CUserException();
}

BOOL CWnd::UpdateData(BOOL save_and_validate) {
    CDataExchange exchange(this, save_and_validate);
    hvw::mfc::ProcessState& state = hvw::mfc::Process();
    // Saved and put back rather than cleared, so an exchange nested inside another restores the
    // outer window's lockout.
    const HWND previous_lockout = state.lockout_notify;
    // Controls set from the members tell nobody of the change.
    state.lockout_notify = m_hWnd;
    BOOL done = FALSE;
    try {
        DoDataExchange(&exchange);
        done = TRUE;
    } catch (const CUserException&) {
    }
    hvw::mfc::Process().lockout_notify = previous_lockout;
    return done;
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    const HWND control = exchange->PrepareEditCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        CWnd::FromHandle(control)->GetWindowText(value);
    } else {
        SetTextIfDifferent(control, value);
    }
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    NumberText(exchange, id, value, true);
}

void DDX_Text(CDataExchange* exchange, int id, UINT& value) {
    NumberText(exchange, id, value, false);
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    const HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        // The value is the button's check state, so a three-state box can also give 2.
        value = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
    } else {
        SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

// The value is the position of the checked button in its group, from 0, or -1 for none; id names
// the group's first button. With the second of three checked, saving gives 1; loading 1 clears the
// first, checks the second and clears the third.
void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        value = -1;
    }
    // The group runs from the first button to the next control that starts a group.
    for (int index = 0; control != 0; ++index) {
        if (exchange->m_bSaveAndValidate) {
            if (SendMessageA(control, BM_GETCHECK, 0, 0) != 0) {
                value = index;
            }
        } else {
            SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        control = GetNextDlgTabItem(exchange->m_pDlgWnd->m_hWnd, control, FALSE);
        // Tested only after the first step, because the group's first button carries WS_GROUP
        // itself.
        if (control == 0 || (GetWindowLongA(control, GWL_STYLE) & WS_GROUP) ||
            !(SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
            break;
        }
    }
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
    const HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        // No selection reads as -1, and loading -1 clears the selection, so the value survives a
        // round trip.
        index = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
    } else {
        SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_CBString(CDataExchange* exchange, int id, CString& value) {
    const HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        CWnd::FromHandle(control)->GetWindowText(value);
        return;
    }
    // The search starts at the top and accepts an entry that merely begins with the value. If
    // there is none, the value goes in as the control's own text.
    if (SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) == CB_ERR) {
        SetWindowTextA(control, value);
    }
}

void DDX_LBIndex(CDataExchange* exchange, int id, int& index) {
    const HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        index = static_cast<int>(SendMessageA(control, LB_GETCURSEL, 0, 0));
    } else {
        SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    // Only the first exchange attaches the control. Later ones find its handle set and do nothing,
    // so they also leave the last prepared control as it was.
    if (control.m_hWnd == 0 && !control.SubclassWindow(exchange->PrepareCtrl(id))) {
        throw CUserException();
    }
}

void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count) {
    // With a count of 5, "abcdef" has length 6 and brings up the prompt with "5" in it; Fail then
    // throws.
    if (exchange->m_bSaveAndValidate && value.GetLength() > count) {
        char number[32];
        std::snprintf(number, sizeof number, "%d", count);
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, number);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        exchange->Fail();
    }
    // Reached when loading, and when saving a text that fits. The limit stops the user from typing
    // more than count characters.
    if (exchange->m_hWndLastControl != 0 && exchange->m_bEditLastControl) {
        SendMessageA(exchange->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
    }
}
