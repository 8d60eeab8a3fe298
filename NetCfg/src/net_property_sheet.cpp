// CNetPropertySheet's header and pages: construction, the page list, the prepared record array
// and the handles handed to a host.

#include "hvxwcfg/net_property_sheet.h"

#include <algorithm>
#include <new>

#include "mfc/win_app.h"

IMPLEMENT_DYNAMIC(CNetPropertySheet, CWnd)

namespace {

bool HelpEnabled() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr && !app->m_pszHelpFilePath.IsEmpty();
}

}  // namespace

CNetPropertySheet::CNetPropertySheet() {
    CommonConstruct(nullptr, 0);
}

CNetPropertySheet::CNetPropertySheet(UINT caption_id, CWnd* parent, UINT start_page) {
    Construct(caption_id, parent, start_page);
}

CNetPropertySheet::CNetPropertySheet(LPCSTR caption, CWnd* parent, UINT start_page) {
    Construct(caption, parent, start_page);
}

void CNetPropertySheet::Construct(UINT caption_id, CWnd* parent, UINT start_page) {
    // The caption is loaded first because CommonConstruct stores a pointer to its text in the
    // header.
    m_strCaption.LoadString(caption_id);
    CommonConstruct(parent, start_page);
}

void CNetPropertySheet::Construct(LPCSTR caption, CWnd* parent, UINT start_page) {
    m_strCaption = CString(caption);
    CommonConstruct(parent, start_page);
}

void CNetPropertySheet::CommonConstruct(CWnd* parent, UINT start_page) {
    m_psh = PROPSHEETHEADERA{};
    m_psh.dwSize = PROPSHEETHEADERA_V2_SIZE;
    // The flag makes Windows read ppsp as an array of page records and not as a list of page
    // handles.
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.pszCaption = m_strCaption;
    m_psh.nStartPage = start_page;
    // As with the pages, the help file must be known before construction for the flag to be set.
    if (HelpEnabled()) {
        m_psh.dwFlags |= PSH_HASHELP;
    }
    m_bStacked = TRUE;
    m_bModeless = FALSE;
    m_pParentWnd = parent;
}

CNetPropertySheet::~CNetPropertySheet() = default;

// Rebuilds the records from m_pages in the same order, which PreparedTemplateOf relies on when it
// uses one index for both lists.
void CNetPropertySheet::BuildPageArray() {
    m_pageRecords.clear();
    for (const CNetPropertyPage* page : m_pages) {
        PROPSHEETPAGEA record = page->m_psp;
        CNetPropertyPage::PrepareRecord(record);
        m_pageRecords.push_back(record);
    }
    // The address is taken only after the loop, since a growing vector may move its records.
    m_psh.ppsp = m_pageRecords.empty() ? nullptr : m_pageRecords.data();
    m_psh.nPages = static_cast<UINT>(m_pageRecords.size());
}

void CNetPropertySheet::AddPage(CNetPropertyPage* page) {
    m_pages.push_back(page);
    // Before the window exists, listing the page is enough, as BuildPageArray makes its record
    // later. An open sheet needs the page added at once.
    if (m_hWnd == 0) {
        return;
    }
    PROPSHEETPAGEA record = page->m_psp;
    CNetPropertyPage::PrepareRecord(record);
    // The array keeps every page's record, as a rebuild would.
    m_pageRecords.push_back(record);
    // Adding the record may have moved the array, so the header's pointer is renewed along with
    // the count.
    m_psh.ppsp = m_pageRecords.data();
    m_psh.nPages = static_cast<UINT>(m_pageRecords.size());
    // The class library reports a page it cannot add as running out of memory.
    const HPROPSHEETPAGE handle = CreatePropertySheetPageA(&record);
    if (handle == 0) {
        throw std::bad_alloc();
    }
    if (SendMessage(PSM_ADDPAGE, 0, static_cast<LPARAM>(handle)) == 0) {
        // The sheet takes over the handle only when it accepts the page; after a refusal it must
        // be destroyed here.
        DestroyPropertySheetPage(handle);
        throw std::bad_alloc();
    }
}

void CNetPropertySheet::RemovePage(int index) {
    // GetPageIndex gives -1 for a page that is not in the list, so removing an unknown page does
    // nothing.
    if (index < 0 || index >= GetPageCount()) {
        return;
    }
    if (m_hWnd != 0) {
        // The window is told first, while the index still means the same page in the sheet and in
        // the list.
        SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(index), 0);
    }
    m_pages.erase(m_pages.begin() + index);
    // The records may be fewer than the pages, for example none before BuildPageArray has run.
    if (static_cast<std::size_t>(index) < m_pageRecords.size()) {
        m_pageRecords.erase(m_pageRecords.begin() + index);
        m_psh.ppsp = m_pageRecords.empty() ? nullptr : m_pageRecords.data();
        m_psh.nPages = static_cast<UINT>(m_pageRecords.size());
    }
}

void CNetPropertySheet::RemovePage(CNetPropertyPage* page) {
    RemovePage(GetPageIndex(page));
}

int CNetPropertySheet::GetPageIndex(const CNetPropertyPage* page) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

CNetPropertyPage* CNetPropertySheet::GetActivePage() const {
    if (m_hWnd != 0) {
        // Once open, the sheet itself is asked, since the user may have changed pages. The result
        // is null if the current page's window belongs to no CNetPropertyPage.
        const auto page = static_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
        return dynamic_cast<CNetPropertyPage*>(CWnd::FromHandlePermanent(page));
    }
    const int index = GetActiveIndex();
    // The range is tested before GetPage because a sheet without pages has no valid index.
    return index >= 0 && index < GetPageCount() ? GetPage(index) : nullptr;
}

BOOL CNetPropertySheet::SetActivePage(int index) {
    if (m_hWnd != 0) {
        return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index), 0));
    }
    // Without a window the index is only stored, unchecked, as the page to open with.
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
}

BOOL CNetPropertySheet::SetActivePage(CNetPropertyPage* page) {
    const int index = GetPageIndex(page);
    return index < 0 ? FALSE : SetActivePage(index);
}

void CNetPropertySheet::SetTitle(LPCSTR text, UINT style) {
    if (m_hWnd != 0) {
        SendMessage(PSM_SETTITLEA, style, reinterpret_cast<LPARAM>(text));
        return;
    }
    m_strCaption = CString(text);
    // Assigning the caption may move its text, so the header's pointer is set again.
    m_psh.pszCaption = m_strCaption;
    // PSH_PROPTITLE stays only if the new style asks for it; the other flags are kept.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | style;
}

// Hands the pages to a sheet that the host runs. Each record is a local copy, which is enough
// because CreatePropertySheetPageA makes its own, but its lParam still points to the page object,
// which must outlive the host's sheet.
void CNetPropertySheet::AddPagesTo(LPFNADDPROPSHEETPAGE add_page, LPARAM lparam) {
    m_psh.hwndParent = AfxSafeHwnd(m_pParentWnd);
    for (const CNetPropertyPage* page : m_pages) {
        PROPSHEETPAGEA record = page->m_psp;
        CNetPropertyPage::PrepareRecord(record);
        add_page(CreatePropertySheetPageA(&record), lparam);
    }
}

BOOL CNetPropertySheet::PagesShown() const {
    return std::any_of(m_pages.begin(), m_pages.end(),
                       [](const CNetPropertyPage* page) {
                           // A stored handle may outlast its window, so IsWindow is asked as well;
                           // one live page is enough for TRUE.
                           return page->m_hWnd != 0 && ::IsWindow(page->m_hWnd);
                       })
               ? TRUE
               : FALSE;
}

// Looks the ID up in the pages' own records, which still hold it, and returns the pointer from the
// prepared record at the same index. With pages 130 and 131, asking for 131 gives the second
// record's pResource, while 200 comes back as 200.
LRESULT CNetPropertySheet::PreparedTemplateOf(LRESULT template_id) const {
    for (std::size_t i = 0; i < m_pages.size() && i < m_pageRecords.size(); ++i) {
        if (reinterpret_cast<LRESULT>(m_pages[i]->m_psp.pszTemplate) == template_id) {
            return reinterpret_cast<LRESULT>(m_pageRecords[i].pResource);
        }
    }
    return template_id;
}
