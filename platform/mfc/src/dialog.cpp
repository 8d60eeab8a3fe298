/*
 * Creates dialogs from templates and runs them, modal or modeless, through one creation path.
 * CreateDlgIndirect hooks window creation so that the new window is tied to this object by the
 * time AfxDlgProc receives WM_INITDIALOG and calls OnInitDialog. DoModal then runs a message loop
 * with the owner disabled until EndDialog supplies the result. OnInitDialog fills the controls
 * from the members; OnOK reads them back and leaves the dialog open if that fails.
 */
#include "mfc/dialog.h"

#include "mfc/win_app.h"
#include "resource_access.h"
#include "win32/dialog_api.h"
#include "win32/dialog_command_ids.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

LONG_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) {
        return 0;
    }
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    CDialog* dialog = wnd != nullptr && wnd->IsKindOf(RUNTIME_CLASS(CDialog))
                          ? static_cast<CDialog*>(wnd)
                          : nullptr;
    // A nonzero result lets the system set the first focus; an OnInitDialog that sets the focus
    // itself returns FALSE.
    return dialog != nullptr ? dialog->OnInitDialog() : 1;
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT template_id, CWnd* parent)
    : m_nIDHelp(template_id),
      m_lpszTemplateName(static_cast<WORD>(template_id)),
      m_pParentWnd(parent) {}

CDialog::CDialog(LPCSTR template_name, CWnd* parent)
    : m_lpszTemplateName(hvw::win32::NameFromText(template_name)), m_pParentWnd(parent) {}

const hvw::win32::DialogTemplate* CDialog::FindTemplate(HINSTANCE& instance) const {
    instance = AfxGetResourceHandle();
    // A template already in memory wins over the name.
    if (m_lpDialogTemplate != nullptr) {
        return m_lpDialogTemplate;
    }
    return hvw::mfc::FindDialogTemplate(instance, m_lpszTemplateName);
}

int CDialog::DoModal() {
    HINSTANCE instance = 0;
    const hvw::win32::DialogTemplate* dialog_template = FindTemplate(instance);
    // Nothing has been disabled yet, so this return has nothing to undo.
    if (dialog_template == nullptr) {
        return -1;
    }
    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        app->EnableModeless(FALSE);
    }
    HWND top_level = 0;
    const HWND owner = GetSafeOwner(m_pParentWnd, &top_level);
    AfxUnhookWindowCreate();
    // Remembers whether the owner was enabled, so that one already disabled stays so afterwards.
    const bool enable_owner = owner != 0 && ::IsWindowEnabled(owner);
    if (enable_owner) {
        ::EnableWindow(owner, FALSE);
    }
    AfxHookWindowCreate(this);
    if (CreateDlgIndirect(dialog_template, CWnd::FromHandle(owner), instance)) {
        // The flag is already off if the dialog was ended during its creation, for example in
        // OnInitDialog; the loop must not start then.
        if (m_nFlags & WF_CONTINUEMODAL) {
            RunModalLoop(MLF_SHOWONIDLE);
        }
        if (m_hWnd != 0) {
            SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    // The order matters: the dialog is hidden, the owner enabled and activated, and only then is
    // the dialog destroyed. Destroying it while the owner is disabled could bring another
    // program's window to the front.
    if (enable_owner) {
        ::EnableWindow(owner, TRUE);
    }
    if (owner != 0 && ::GetActiveWindow() == m_hWnd) {
        ::SetActiveWindow(owner);
    }
    DestroyWindow();
    if (app != nullptr) {
        app->EnableModeless(TRUE);
    }
    if (top_level != 0) {
        ::EnableWindow(top_level, TRUE);
    }
    return m_nModalResult;
}

BOOL CDialog::CreateDlgIndirect(const hvw::win32::DialogTemplate* dialog_template, CWnd* parent,
                                HINSTANCE instance) {
    // Result and flag are set before the window exists, because OnInitDialog runs inside the
    // creation call and may end the dialog. A failed creation leaves -1 as DoModal's result.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this);
    const HWND hwnd =
        CreateDialogIndirectParamA(instance, dialog_template, AfxSafeHwnd(parent), &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hwnd == 0) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The hook may have attached a window before creation failed; the object must not keep
        // that handle.
        if (m_hWnd != 0) {
            Detach();
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
    m_lpszTemplateName = static_cast<WORD>(template_id);
    m_nIDHelp = template_id;
    HINSTANCE instance = 0;
    const hvw::win32::DialogTemplate* dialog_template = FindTemplate(instance);
    return dialog_template != nullptr && CreateIndirect(dialog_template, parent) ? TRUE : FALSE;
}

BOOL CDialog::CreateIndirect(const hvw::win32::DialogTemplate* dialog_template, CWnd* parent) {
    if (parent == nullptr) {
        parent = AfxGetMainWnd();
    }
    m_pParentWnd = parent;
    const BOOL made = CreateDlgIndirect(dialog_template, parent, AfxGetResourceHandle());
    // A modeless dialog has no loop of its own to end, so EndDialog must not see this flag.
    m_nFlags &= ~WF_CONTINUEMODAL;
    return made;
}

void CDialog::EndDialog(int result) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(result);
    }
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* message) {
    // The range takes in keyboard and mouse messages. IsDialogMessageA turns keys such as Tab and
    // Enter into dialog moves, and a message it used must not be dispatched again.
    if (message->message >= WM_KEYDOWN && message->message <= WM_RBUTTONDBLCLK &&
        IsDialogMessageA(m_hWnd, message)) {
        return TRUE;
    }
    return FALSE;
}

void CDialog::NextDlgCtrl() const {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

// The final 1 says that wParam is a window handle; with 0, as in the two methods above, it is a
// direction.
void CDialog::GotoDlgCtrl(CWnd* control) {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, static_cast<WPARAM>(control->m_hWnd), 1);
}

void CDialog::SetDefID(UINT id) {
    ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const {
    // The low word is the id; the high word tells whether there is a default button.
    return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}
