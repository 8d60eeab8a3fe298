// The class library's modal loop and the owner rule of its modal windows.

#include "mfc/win_app.h"
#include "mfc/wnd.h"
#include "process_state.h"

namespace {

// Offers the message to the objects of its window and the windows above it, up to the main
// window, then to the main window itself, as the class library's thread does.
BOOL WalkPreTranslate(MSG& message) {
    const HWND stop = AfxSafeHwnd(AfxGetMainWnd());
    for (HWND hwnd = message.hwnd; hwnd != 0; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (wnd != nullptr && wnd->PreTranslateMessage(&message)) {
            return TRUE;
        }
        if (hwnd == stop) {
            return FALSE;
        }
    }
    CWnd* main = AfxGetMainWnd();
    return main != nullptr && main->m_hWnd != 0 && main->PreTranslateMessage(&message);
}

}  // namespace

BOOL AfxPumpMessage(MSG& message) {
    if (!GetMessageA(&message, 0, 0, 0)) {
        return FALSE;
    }
    if (!WalkPreTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return TRUE;
}

int CWnd::RunModalLoop(DWORD flags) {
    bool show_when_idle = (flags & MLF_SHOWONIDLE) != 0 && !(GetStyle() & WS_VISIBLE);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG message{};
    for (;;) {
        if (show_when_idle && !PeekMessageA(&message, 0, 0, 0, PM_NOREMOVE)) {
            ShowWindow(SW_SHOWNORMAL);
            show_when_idle = false;
        }
        if (!ContinueModal()) {
            break;
        }
        if (!AfxPumpMessage(message)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            return -1;
        }
        if (!ContinueModal()) {
            break;
        }
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0 ? TRUE : FALSE;
}

void CWnd::EndModalLoop(int result) {
    m_nModalResult = result;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);
    }
}

HWND CWnd::GetSafeOwner(CWnd* parent, HWND* top_level) {
    HWND owner = AfxSafeHwnd(parent);
    if (owner == 0) {
        owner = AfxSafeHwnd(AfxGetMainWnd());
    }
    // A popup cannot be owned by a child window.
    while (owner != 0 && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD)) {
        owner = ::GetParent(owner);
    }
    HWND top = owner;
    for (HWND above = owner; above != 0; above = ::GetParent(above)) {
        top = above;
    }
    if (top_level != nullptr) {
        *top_level = 0;
        if (top != 0 && ::IsWindowEnabled(top) && top != owner) {
            *top_level = top;
            ::EnableWindow(top, FALSE);
        }
    }
    return owner;
}
