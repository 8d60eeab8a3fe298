// CNetPropertySheet as its own sheet: the modal run on a modeless common-controls sheet, the
// button that ended it, and the modeless form.

#include "hvxwcfg/net_property_sheet.h"
#include "mfc/win_app.h"
#include "win32/calling_thread.h"
#include "win32/control_messages.h"
#include "win32/process.h"
#include "win32/resource_dialog.h"
#include "win32/resource_styles.h"
#include "win32/window_messages.h"

namespace {

// Does nothing while AfxGetApp returns no application object. DoModal pairs a FALSE before the
// sheet is made with a TRUE on its way out, which it also reaches when the sheet cannot be made.
void EnableModeless(BOOL enable) {
    if (CWinApp* app = AfxGetApp()) {
        app->EnableModeless(enable);
    }
}

bool IsPushButtonStyle(DWORD style) {
    // The low four bits of a button's style hold its type, the rest are flags. An automatic check
    // box with style 0x50010003 gives 3 here and is no push button.
    const DWORD kind = style & 0x0F;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON ||
           kind == BS_OWNERDRAW;
}

// The styles the modeless sheet being made asks for, kept for the header callback, which is
// given nothing of the sheet's own.
struct ModelessStyles {
    DWORD style = 0;
    DWORD ex_style = 0;
};

int ModelessSheetCallback(HWND /*hwnd*/, UINT message, LPARAM lParam) {
    // Before creation is the one moment when the dialog template can still be changed.
    if (message != PSCB_PRECREATE) {
        return 0;
    }
    auto* dialog = reinterpret_cast<hvw::win32::DialogTemplate*>(lParam);
    const ModelessStyles& wanted = hvw::win32::CallingProcess().State<ModelessStyles>();
    // DS_SETFONT stays as the template has it, because the bit tells whether font data follows the
    // template's header. Setting or clearing it against the data would make the dialog be misread.
    const DWORD style = wanted.style | (dialog->style & DS_SETFONT);
    if (dialog->style != style || dialog->ex_style != wanted.ex_style) {
        dialog->style = style;
        dialog->ex_style = wanted.ex_style;
    }
    return 0;
}

}  // namespace

// Makes the sheet modeless and then runs its own message loop until ContinueModal answers FALSE.
// The result is what OnCommand or EndDialog last stored, 0 if neither did, or -1 when the sheet
// could not be made.
int CNetPropertySheet::DoModal() {
    BuildPageArray();
    EnableModeless(FALSE);
    HWND top_level = 0;
    const HWND owner = GetSafeOwner(m_pParentWnd, &top_level);
    m_psh.hwndParent = owner;
    // An owner that was already disabled is left alone here and so is not wrongly enabled at the
    // end.
    const bool enable_owner = owner != 0 && ::IsWindowEnabled(owner);
    if (enable_owner) {
        ::EnableWindow(owner, FALSE);
    }
    // The machine's mouse holds no capture, so there is none to cancel here.

    m_nModalResult = 0;
    m_nFlags |= WF_CONTINUEMODAL;
    // The hook ties the window made inside PropertySheetA to this object, so it must enclose that
    // call.
    AfxHookWindowCreate(this);
    // With this flag PropertySheetA returns as soon as the window exists instead of running a loop
    // of its own.
    m_psh.dwFlags |= PSH_MODELESS;
    const LONG_PTR made = PropertySheetA(&m_psh);
    m_psh.dwFlags &= ~PSH_MODELESS;
    AfxUnhookWindowCreate();
    if (made == 0 || made == -1) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        m_nModalResult = -1;
    }
    if (m_nFlags & WF_CONTINUEMODAL) {
        RunModalLoop();
    }

    if (m_hWnd != 0) {
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The owner is enabled before the sheet is destroyed. A disabled owner could not take the
    // activation, and Windows might hand it to another program's window.
    if (enable_owner) {
        ::EnableWindow(owner, TRUE);
    }
    if (m_hWnd != 0 && ::GetActiveWindow() == m_hWnd && owner != 0) {
        ::SetActiveWindow(owner);
    }
    if (m_hWnd != 0) {
        DestroyWindow();
    }
    EnableModeless(TRUE);
    if (top_level != 0) {
        ::EnableWindow(top_level, TRUE);
    }
    return m_nModalResult;
}

BOOL CNetPropertySheet::ContinueModal() {
    if (!CWnd::ContinueModal()) {
        return FALSE;
    }
    // The sheet closes itself after OK, Cancel or Finish and then has no current page.
    return SendMessage(PSM_GETCURRENTPAGEHWND) != 0 ? TRUE : FALSE;
}

BOOL CNetPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) {
        return TRUE;
    }
    const auto control = static_cast<HWND>(lParam);
    if (HIWORD(wParam) == BN_CLICKED && control != 0) {
        // Check boxes and radio buttons also answer as buttons, so the style is tested as well.
        // The click is only recorded: the function still returns FALSE and the common controls act
        // on it.
        const LRESULT code = ::SendMessageA(control, WM_GETDLGCODE, 0, 0);
        if ((code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON)) != 0 &&
            IsPushButtonStyle(static_cast<DWORD>(::GetWindowLongA(control, GWL_STYLE)))) {
            m_nModalResult = LOWORD(wParam);
        }
    }
    return FALSE;
}

BOOL CNetPropertySheet::Create(CWnd* parent, DWORD style, DWORD ex_style) {
    const bool wizard = (m_psh.dwFlags & PSH_WIZARD) != 0;
    if (style == static_cast<DWORD>(-1)) {
        style = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | DS_SETFONT | WS_POPUP | WS_VISIBLE |
                WS_CAPTION | (wizard ? 0 : WS_SYSMENU);
    }
    // The styles and m_bModeless must be in place before PropertySheetA, since the callback and
    // OnInitDialog read them during that call.
    hvw::win32::CallingProcess().State<ModelessStyles>() = {style, ex_style};
    BuildPageArray();
    m_bModeless = TRUE;
    m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
    m_psh.pfnCallback = &ModelessSheetCallback;
    m_psh.hwndParent = AfxSafeHwnd(parent);
    AfxHookWindowCreate(this);
    const LONG_PTR made = PropertySheetA(&m_psh);
    // The hook is still pending when no window was made. No window destruction will then bring
    // PostNcDestroy about, so it is called by hand.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
    }
    return made != 0 && made != -1 ? TRUE : FALSE;
}

void CNetPropertySheet::EndDialog(int result) {
    m_nModalResult = result;
    if (m_bModeless) {
        DestroyWindow();
    } else {
        // The Cancel press leaves the sheet without a current page, so ContinueModal stops the
        // loop and DoModal destroys the window itself.
        PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    }
}
