// CNetPropertySheet's window: what it does around the common controls' own handling of its
// messages, its keyboard and its command routing.

#include <array>

#include "hvxwcfg/net_property_sheet.h"
#include "win32/control_messages.h"
#include "win32/dialog_api.h"
#include "win32/dialog_command_ids.h"
#include "win32/resource_styles.h"
#include "win32/window_messages.h"

namespace {

// The standard buttons the sheet moves, hides and searches, in this order.
constexpr std::array<int, 4> kStandardButtons = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};

bool Usable(HWND button) {
    return button != 0 && ::IsWindowVisible(button) && ::IsWindowEnabled(button);
}

}  // namespace

LRESULT CNetPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
            return Default();
        case WM_INITDIALOG:
            return OnInitDialog();
        case DM_SETDEFID:
            return OnSetDefId(wParam);
        case WM_SYSCOMMAND:
            if (m_bModeless && (wParam & 0xFFF0) == SC_CLOSE) {
                SendMessage(WM_CLOSE);
                return 0;
            }
            return Default();
        case WM_CLOSE:
            if (m_bModeless) {
                DestroyWindow();
                return 0;
            }
            return Default();
        case WM_COMMANDHELP:
            if (CNetPropertyPage* page = GetActivePage()) {
                return page->SendMessage(WM_COMMANDHELP, wParam, lParam);
            }
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CNetPropertySheet::OnInitDialog() {
    // The class library cuts a sheet's tab control to 32 dialog units here, before the common
    // controls size it to the pages. Ours have sized the sheet to its pages when making it, so
    // that cut would leave the pages hanging below a sheet a third of their height.
    const bool wizard = (m_psh.dwFlags & PSH_WIZARD) != 0;
    const BOOL result = static_cast<BOOL>(Default());
    if (!m_bStacked) {
        const auto tab = static_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
        ::SetWindowLongA(tab, GWL_STYLE,
                         ::GetWindowLongA(tab, GWL_STYLE) & ~static_cast<LONG>(TCS_MULTILINE));
    }
    if (m_bModeless && !wizard) {
        HideStandardButtons();
    }
    if (!(GetStyle() & WS_CHILD)) {
        CenterWindow();
    }
    return result;
}

// A modeless sheet without a wizard ends above its OK button and shows no standard buttons.
void CNetPropertySheet::HideStandardButtons() {
    if (const HWND ok = ::GetDlgItem(m_hWnd, IDOK)) {
        RECT window{};
        GetWindowRect(&window);
        RECT button{};
        ::GetWindowRect(ok, &button);
        SetWindowPos(nullptr, 0, 0, window.right - window.left, button.top - window.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const int id : kStandardButtons) {
        if (const HWND button = ::GetDlgItem(m_hWnd, id)) {
            ::ShowWindow(button, SW_HIDE);
            ::EnableWindow(button, FALSE);
        }
    }
}

LRESULT CNetPropertySheet::OnSetDefId(WPARAM wParam) {
    if (!(m_psh.dwFlags & PSH_WIZARD) || Usable(::GetDlgItem(m_hWnd, static_cast<int>(wParam)))) {
        return Default();
    }
    for (const int id : kStandardButtons) {
        const HWND button = ::GetDlgItem(m_hWnd, id);
        if (!Usable(button)) {
            continue;
        }
        if (const HWND focus = ::GetFocus(); focus != 0 && !::IsWindowEnabled(focus)) {
            ::SetFocus(button);
        }
        return DefWindowProc(DM_SETDEFID, static_cast<WPARAM>(id), 0);
    }
    return Default();
}

BOOL CNetPropertySheet::PreTranslateMessage(MSG* message) {
    if (CWnd::PreTranslateMessage(message)) {
        return TRUE;
    }
    const bool switching_tabs =
        message->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
        (message->wParam == VK_TAB || message->wParam == VK_PRIOR || message->wParam == VK_NEXT);
    if (switching_tabs &&
        SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(message)) != 0) {
        return TRUE;
    }
    return ::IsDialogMessageA(m_hWnd, message);
}

BOOL CNetPropertySheet::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    if (CWnd::OnCmdMsg(id, code, extra, info)) {
        return TRUE;
    }
    if (code != CN_COMMAND || (id & 0x8000) == 0 || id >= 0xF000) {
        return FALSE;
    }
    CWnd* parent = GetParent();
    return parent != nullptr && parent->OnCmdMsg(id, code, extra, info);
}
