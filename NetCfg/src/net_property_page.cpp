/*
 * Makes a dialog object serve as one page of a property sheet. CommonConstruct fills the page
 * record m_psp, and a sheet prepares a copy of it with PrepareRecord. When Windows creates the
 * page, PageCallback ties the new window to this object. From then on OnNotify turns the sheet's
 * notices into calls of the virtual methods and their answers into the codes the sheet expects,
 * while SetModified, CancelToClose and QuerySiblings send messages the other way, to the parent
 * window.
 */
#include "hvxwcfg/net_property_page.h"

#include "hvxwcfg/net_property_sheet.h"
#include "mfc/win_app.h"
#include "win32/resource_api.h"
#include "win32/resource_name.h"
#include "win32/window_messages.h"

IMPLEMENT_DYNAMIC(CNetPropertyPage, CDialog)

namespace {

// Windows takes a name below 0x10000 as a resource number and not as a pointer, so such a name
// must not be read as text.
bool IsOrdinal(LPCSTR name) {
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

bool HelpEnabled() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr && !app->m_pszHelpFilePath.IsEmpty();
}

}  // namespace

CNetPropertyPage::CNetPropertyPage() {
    CommonConstruct(nullptr, 0);
}

CNetPropertyPage::CNetPropertyPage(UINT template_id, UINT caption_id) {
    Construct(template_id, caption_id);
}

CNetPropertyPage::CNetPropertyPage(LPCSTR template_name, UINT caption_id) {
    Construct(template_name, caption_id);
}

void CNetPropertyPage::Construct(UINT template_id, UINT caption_id) {
    CommonConstruct(MAKEINTRESOURCEA(template_id), caption_id);
}

void CNetPropertyPage::Construct(LPCSTR template_name, UINT caption_id) {
    CommonConstruct(template_name, caption_id);
}

void CNetPropertyPage::CommonConstruct(LPCSTR template_name, UINT caption_id) {
    // The record is cleared first, so a page made by the default constructor can be filled later
    // through Construct.
    m_psp = PROPSHEETPAGEA{};
    m_psp.dwSize = PROPSHEETPAGEA_V2_SIZE;
    m_psp.dwFlags = PSP_USECALLBACK;
    if (template_name != nullptr) {
        m_psp.hInstance = AfxGetResourceHandle();
        m_psp.pszTemplate = template_name;
        m_lpszTemplateName = IsOrdinal(template_name)
                                 ? hvw::win32::NameOrOrdinal(static_cast<WORD>(
                                       reinterpret_cast<std::uintptr_t>(template_name)))
                                 : hvw::win32::NameFromText(template_name);
    }
    m_psp.pfnDlgProc = &AfxDlgProc;
    // The record carries the object's address to PageCallback, so the page must stay at that
    // address for as long as a sheet uses the record.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    m_psp.pfnCallback = &PageCallback;
    if (caption_id != 0) {
        m_strCaption.LoadString(caption_id);
        // The title points into m_strCaption, so that string must keep its buffer while the record
        // is in use.
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
    // The help flag is settled here, so the application's help file must be set before the page is
    // constructed.
    if (HelpEnabled()) {
        m_psp.dwFlags |= PSP_HASHELP;
    }
    // A numbered template also serves as the help context; a named one leaves m_nIDHelp alone.
    if (template_name != nullptr && IsOrdinal(template_name)) {
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(template_name));
    }
    m_bFirstSetActive = TRUE;
}

UINT CNetPropertyPage::PageCallback(HWND /*hwnd*/, UINT message, PROPSHEETPAGEA* record) {
    switch (message) {
        case PSPCB_CREATE:
            // This notice comes before the dialog window exists, so the hook can attach the coming
            // window to the object. Returning 0 instead of TRUE would stop the page from being
            // created.
            AfxHookWindowCreate(reinterpret_cast<CNetPropertyPage*>(record->lParam));
            return TRUE;
        case PSPCB_RELEASE:
            AfxUnhookWindowCreate();
            return 0;
        default:
            return 0;
    }
}

// Works on the caller's copy: pResource shares its place with pszTemplate in the Windows record,
// so preparing m_psp itself would lose the template's ID. The flag tells which of the two is held
// and keeps a prepared record from being prepared again.
void CNetPropertyPage::PrepareRecord(PROPSHEETPAGEA& record) {
    if (record.dwFlags & PSP_DLGINDIRECT) {
        return;
    }
    const HRSRC found =
        FindResourceA(record.hInstance, record.pszTemplate, MAKEINTRESOURCEA(RT_DIALOG));
    record.pResource =
        found == 0
            ? nullptr
            : static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(record.hInstance, found)));
    record.dwFlags |= PSP_DLGINDIRECT;
}

void CNetPropertyPage::SetModified(BOOL changed) {
    if (m_hWnd == 0) {
        return;
    }
    ::SendMessageA(::GetParent(m_hWnd), changed ? PSM_CHANGED : PSM_UNCHANGED,
                   static_cast<WPARAM>(m_hWnd), 0);
}

void CNetPropertyPage::CancelToClose() {
    ::SendMessageA(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

LRESULT CNetPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

BOOL CNetPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CNetPropertyPage::OnReset() {
    OnCancel();
}

BOOL CNetPropertyPage::OnSetActive() {
    // The dialog's initialisation has already loaded the controls before the first activation;
    // later ones load them again to show what other pages changed.
    if (m_bFirstSetActive) {
        m_bFirstSetActive = FALSE;
    } else {
        UpdateData(FALSE);
    }
    return TRUE;
}

BOOL CNetPropertyPage::OnKillActive() {
    // A failed check in the data exchange gives FALSE here, which keeps the user on this page.
    return UpdateData(TRUE);
}

BOOL CNetPropertyPage::OnQueryCancel() {
    return TRUE;
}

LRESULT CNetPropertyPage::OnWizardBack() {
    return 0;
}

LRESULT CNetPropertyPage::OnWizardNext() {
    return 0;
}

BOOL CNetPropertyPage::OnWizardFinish() {
    return TRUE;
}

void CNetPropertyPage::OnOK() {}

void CNetPropertyPage::OnCancel() {}

BOOL CNetPropertyPage::PreTranslateMessage(MSG* /*message*/) {
    return FALSE;
}

LRESULT CNetPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HELP) {
        // F1 becomes the same ID_HELP command as the sheet's Help button, so one handler serves
        // both.
        SendMessage(WM_COMMAND, ID_HELP, 0);
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CNetPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The base class goes first, so a notice it handles never reaches the virtual methods below.
    if (CDialog::OnNotify(wParam, lParam, result)) {
        return TRUE;
    }
    const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
    // Notices from the page's own child controls stop here; only those from the page or its sheet
    // are decoded.
    if (notice->hwndFrom != m_hWnd && notice->hwndFrom != ::GetParent(m_hWnd)) {
        return FALSE;
    }
    // The virtual methods answer TRUE to go ahead, where the sheet wants 0. FALSE from OnSetActive
    // becomes -1, which moves on to another page, and FALSE from OnKillActive becomes 1, which
    // stays.
    switch (notice->code) {
        case PSN_SETACTIVE:
            *result = OnSetActive() ? 0 : -1;
            return TRUE;
        case PSN_KILLACTIVE:
            *result = OnKillActive() ? 0 : 1;
            return TRUE;
        case PSN_APPLY:
            *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
            return TRUE;
        case PSN_RESET:
            OnReset();
            return TRUE;
        case PSN_HELP:
            SendMessage(WM_COMMAND, ID_HELP, 0);
            return TRUE;
        case PSN_WIZBACK:
            *result = MapWizardResult(OnWizardBack());
            return TRUE;
        case PSN_WIZNEXT:
            *result = MapWizardResult(OnWizardNext());
            return TRUE;
        case PSN_WIZFINISH:
            *result = OnWizardFinish() ? 0 : 1;
            return TRUE;
        case PSN_QUERYCANCEL:
            *result = OnQueryCancel() ? 0 : 1;
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT CNetPropertyPage::MapWizardResult(LRESULT value) {
    // 0 goes to the neighbouring page and -1 stays; any other answer is the template ID of the
    // page to jump to.
    if (value == 0 || value == -1) {
        return value;
    }
    const auto* sheet =
        dynamic_cast<const CNetPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    if (sheet == nullptr) {
        return value;
    }
    // Prepared pages are known to Windows by their template in memory, so an ID such as 130 is
    // exchanged for the pointer in that page's record.
    return sheet->PreparedTemplateOf(value);
}
