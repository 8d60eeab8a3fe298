#pragma once

// CWnd: a C++ object standing for a window. An object attached to a window is found from its
// handle; subclassing makes the class library's window procedure run the object's message map
// first and the window's own procedure behind it. Modal loops run here too.

#include "mfc/cmd_target.h"
#include "mfc/cstring.h"
#include "mfc/geometry.h"
#include "mfc/module_state.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"

class CDataExchange;
class CMenu;

// The window flags the class library keeps in m_nFlags.
inline constexpr UINT WF_MODALLOOP = 0x0008;
inline constexpr UINT WF_CONTINUEMODAL = 0x0010;
// RunModalLoop's flag: show the window once the queue first runs dry.
inline constexpr DWORD MLF_SHOWONIDLE = 0x0002;

// The class library's private messages.
inline constexpr UINT WM_COMMANDHELP = 0x0365;
inline constexpr UINT ID_HELP = 0xE146;

// The class library's window procedure, and the dialog procedure of its dialogs.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Arms the per-thread creation hook: the next window this thread creates is attached to `wnd`
// and subclassed. Unhooking answers whether the hook was used.
void AfxHookWindowCreate(CWnd* wnd);
BOOL AfxUnhookWindowCreate();

// A window handle of an object that may be null.
inline HWND AfxSafeHwnd(const CWnd* wnd);

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
    DECLARE_MESSAGE_MAP()

  public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = 0;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to the window, or a temporary one the class library keeps for it.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    WNDPROC* GetSuperWndProcAddr() { return &m_pfnSuper; }
    AfxModuleState* ModuleState() const { return m_pModuleState; }

    virtual BOOL DestroyWindow();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual void PreSubclassWindow();
    virtual void PostNcDestroy();
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);
    virtual void DoDataExchange(CDataExchange* exchange);
    virtual void WinHelp(DWORD data, UINT command);

    int RunModalLoop(DWORD flags = 0);
    // The current message passed on to the window's own procedure.
    LRESULT Default();
    // Controls into members (TRUE, with validation) or members into controls.
    BOOL UpdateData(BOOL save_and_validate = TRUE);
    // The owner a modal window of `parent` gets, and the top-level window it disables then.
    static HWND GetSafeOwner(CWnd* parent, HWND* top_level);

    // Thin wrappers of the window calls.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL ShowWindow(int command);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ScreenToClient(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    void CenterWindow(CWnd* alternate_owner = nullptr);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure);
    BOOL KillTimer(UINT_PTR id);
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = 0);
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL is_signed = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    HICON SetIcon(HICON icon, BOOL big);
    void DragAcceptFiles(BOOL accept = TRUE);
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    CMenu* GetSystemMenu(BOOL revert) const;

  protected:
    // Handlers of messages the class library answers itself; most pass the message on.
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnVScroll(UINT code, UINT position, CWnd* scroll_bar);
    void OnHScroll(UINT code, UINT position, CWnd* scroll_bar);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnSysCommand(UINT id, LPARAM lParam);

    UINT m_nFlags = 0;
    int m_nModalResult = 0;

  private:
    WNDPROC m_pfnSuper = nullptr;
    AfxModuleState* m_pModuleState = nullptr;
};

inline HWND AfxSafeHwnd(const CWnd* wnd) {
    return wnd == nullptr ? 0 : wnd->m_hWnd;
}
