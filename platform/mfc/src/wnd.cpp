/*
 * Ties CWnd objects to window handles and routes an attached window's messages through the
 * object's message map. A window gets its object either while it is being created, through the CBT
 * hook, or later through SubclassWindow; both install AfxWndProc as the window procedure and keep
 * the old one for default handling. From there a message passes through CallWndProc, WindowProc
 * and OnWndMsg, and falls to DefWindowProc when no handler takes it. The permanent map in
 * ProcessState decides which object a handle belongs to, and OnNcDestroy breaks the tie at the
 * end.
 */
#include "mfc/wnd.h"

#include "mfc/win_app.h"
#include "process_state.h"
#include "win32/dialog_api.h"

using hvw::mfc::Process;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// Runs the object's message map for a message of its window, with the object's module current
// and the message kept for Default.
LRESULT CallWndProc(CWnd& wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    hvw::mfc::ProcessState& state = Process();
    // A handler can send messages and so re-enter this function. The outer message is saved and
    // put back, or a later Default in the outer handler would pass on the inner one.
    const MSG previous = state.last_sent;
    state.last_sent = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    AfxModuleState* module = wnd.ModuleState();
    AfxModuleScope scope(module != nullptr ? *module : *state.current_module);
    const LRESULT result = wnd.WindowProc(message, wParam, lParam);
    // The object may have been deleted by PostNcDestroy inside WindowProc, so wnd is not used from
    // here on.
    Process().last_sent = previous;
    return result;
}

LRESULT CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    hvw::mfc::ProcessState& state = Process();
    if (code != HCBT_CREATEWND || state.window_init == nullptr) {
        return CallNextHookEx(state.creation_hook, code, wParam, lParam);
    }
    CWnd* wnd = state.window_init;
    // Cleared before anything else runs, so windows created from within this creation, such as
    // child controls, are not attached to the same object.
    state.window_init = nullptr;
    const HWND hwnd = static_cast<HWND>(wParam);
    wnd->Attach(hwnd);
    wnd->PreSubclassWindow();
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window whose class already uses AfxWndProc has it in place; storing it as the super
    // procedure would make default handling call itself without end.
    if (previous != &AfxWndProc) {
        *wnd->GetSuperWndProcAddr() = previous;
    }
    return CallNextHookEx(state.creation_hook, code, wParam, lParam);
}

}  // namespace

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr) {
        // The handle has no permanent object, for instance after Detach, so the system default
        // answers.
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return CallWndProc(*wnd, hwnd, message, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* wnd) {
    hvw::mfc::ProcessState& state = Process();
    if (state.creation_hook == 0) {
        state.creation_hook = SetWindowsHookExA(WH_CBT, &CreationHook, 0, 0);
    }
    state.window_init = wnd;
}

BOOL AfxUnhookWindowCreate() {
    hvw::mfc::ProcessState& state = Process();
    if (state.creation_hook != 0) {
        UnhookWindowsHookEx(state.creation_hook);
        state.creation_hook = 0;
    }
    // The hook clears window_init when it attaches the object, so a creation that never reached
    // the hook leaves it set and gives FALSE.
    const bool used = state.window_init == nullptr;
    state.window_init = nullptr;
    return used ? TRUE : FALSE;
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // A temporary wrapper is not in the permanent map, so deleting one leaves its window alone.
    if (m_hWnd != 0 && FromHandlePermanent(m_hWnd) == this) {
        DestroyWindow();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    const auto& permanent = Process().permanent;
    const auto found = permanent.find(hwnd);
    return found == permanent.end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (hwnd == 0) {
        return nullptr;
    }
    if (CWnd* permanent = FromHandlePermanent(hwnd)) {
        return permanent;
    }
    auto& temporary = Process().temporary;
    // A wrapper lives while its window does; those of windows gone are dropped here.
    std::erase_if(temporary, [](const auto& entry) { return !IsWindow(entry.first); });
    auto& wrapper = temporary[hwnd];
    if (!wrapper) {
        wrapper = std::make_unique<CWnd>();
        // Set directly rather than through Attach, which would enter the wrapper in the permanent
        // map and make its destructor destroy the window.
        wrapper->m_hWnd = hwnd;
    }
    return wrapper.get();
}

BOOL CWnd::Attach(HWND hwnd) {
    if (hwnd == 0 || m_hWnd != 0) {
        return FALSE;
    }
    m_hWnd = hwnd;
    // The module current at this moment is remembered as the object's own; CallWndProc makes it
    // current for the window's messages.
    m_pModuleState = AfxGetModuleState();
    Process().permanent[hwnd] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND hwnd = m_hWnd;
    if (hwnd != 0) {
        auto& permanent = Process().permanent;
        const auto found = permanent.find(hwnd);
        if (found != permanent.end() && found->second == this) {
            permanent.erase(found);
        }
    }
    m_hWnd = 0;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd)) {
        return FALSE;
    }
    // Runs with m_hWnd already valid but before messages are rerouted to the object.
    PreSubclassWindow();
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous != &AfxWndProc) {
        m_pfnSuper = previous;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    const HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control != 0 && SubclassWindow(control) ? TRUE : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper != nullptr) {
        SetWindowLongPtrA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == 0) {
        return FALSE;
    }
    const HWND hwnd = m_hWnd;
    // Recorded before the call, since the object may be deleted during it and m_hWnd must not be
    // written then.
    const bool permanent = FromHandlePermanent(hwnd) == this;
    const BOOL destroyed = ::DestroyWindow(hwnd);
    // A window that was not subclassed never told us it went. One that was may have taken its
    // object with it (PostNcDestroy), so nothing of it is touched then.
    if (FromHandlePermanent(hwnd) == this) {
        Detach();
    } else if (!permanent) {
        m_hWnd = 0;
    }
    return destroyed;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        return header != nullptr && header->hwndFrom != 0 && OnNotify(wParam, lParam, result)
                   ? TRUE
                   : FALSE;
    }
    AfxMessage handled{message, wParam, lParam, 0};
    if (!DispatchFromMap(message, 0, 0, handled)) {
        return FALSE;
    }
    *result = handled.result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) {
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Takes the message as CallWndProc stored it, so changes a handler makes to its own parameters are
// not passed on.
LRESULT CWnd::Default() {
    const MSG& current = Process().last_sent;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const HWND control = static_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    // No control handle means a menu or accelerator command. Its high word (0 for a menu, 1 for an
    // accelerator) gives way to CN_COMMAND, so one map entry serves both.
    if (control == 0) {
        code = CN_COMMAND;
    } else {
        if (Process().lockout_notify == m_hWnd) {
            return TRUE;
        }
        // The control's own object is asked first; only if it declines does the parent's routing
        // go on.
        if (CWnd* child = FromHandlePermanent(control)) {
            LRESULT ignored = 0;
            if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) {
                return TRUE;
            }
        }
        if (id == 0) {
            return FALSE;
        }
    }
    AfxMessage command{WM_COMMAND, wParam, lParam, 0};
    return OnCmdMsg(id, code, &command, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (CWnd* child = FromHandlePermanent(header->hwndFrom)) {
        if (child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) {
            return TRUE;
        }
    }
    AfxMessage notice{WM_NOTIFY, wParam, lParam, 0};
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom));
    if (!OnCmdMsg(id, static_cast<int>(WM_NOTIFY << 16), &notice, nullptr)) {
        return FALSE;
    }
    *result = notice.result;
    return TRUE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::WinHelp(DWORD data, UINT command) {
    if (CWinApp* app = AfxGetApp()) {
        app->WinHelp(data, command);
    }
}

void CWnd::OnNcDestroy() {
    // Runs while m_hWnd and m_pfnSuper are still set, so the original procedure sees the
    // destruction too.
    Default();
    // The original procedure goes back only if AfxWndProc is still in place; a later subclasser's
    // procedure is left alone.
    if (m_pfnSuper != nullptr &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWL_WNDPROC)) == &AfxWndProc) {
        SetWindowLongPtrA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    Detach();
    // Comes last because an override may delete the object.
    PostNcDestroy();
}

void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CWnd*) {
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CWnd*) {
    Default();
}

void CWnd::OnTimer(UINT_PTR) {
    Default();
}

void CWnd::OnDestroy() {
    Default();
}

void CWnd::OnClose() {
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
