#pragma once

// CNetPropertySheet: the base of the applet's configuration sheet. It holds its pages in tab
// order, builds the array of their prepared records in the wizard-capable layout (52-byte
// header) when it runs, and serves three hosts: its own modal sheet (DoModal), and a host's
// device property sheet or the new-device wizard, to which it only hands page handles
// (AddPagesTo).

#include <vector>

#include "hvxwcfg/net_property_page.h"
#include "mfc/cstring.h"
#include "mfc/wnd.h"
#include "win32/property_sheet_api.h"

class CNetPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CNetPropertySheet)

  public:
    CNetPropertySheet();
    CNetPropertySheet(UINT caption_id, CWnd* parent = nullptr, UINT start_page = 0);
    CNetPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT start_page = 0);
    void Construct(UINT caption_id, CWnd* parent = nullptr, UINT start_page = 0);
    void Construct(LPCSTR caption, CWnd* parent = nullptr, UINT start_page = 0);
    ~CNetPropertySheet() override;

    // The button that ended the sheet; -1 when it could not be made, so nobody edited anything
    // and a derived sheet has nothing to save.
    virtual int DoModal();
    virtual BOOL OnInitDialog();
    virtual void BuildPageArray();

    void AddPage(CNetPropertyPage* page);
    void RemovePage(int index);
    void RemovePage(CNetPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CNetPropertyPage* GetPage(int index) const {
        return m_pages.at(static_cast<std::size_t>(index));
    }
    int GetPageIndex(const CNetPropertyPage* page) const;
    int GetActiveIndex() const { return static_cast<int>(m_psh.nStartPage); }
    CNetPropertyPage* GetActivePage() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CNetPropertyPage* page);
    void SetTitle(LPCSTR text, UINT style = 0);
    void EnableStackedTabs(BOOL stacked) { m_bStacked = stacked; }
    BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD ex_style = 0);
    void EndDialog(int result);

    // One page handle per page to the host's add-page function, in tab order.
    void AddPagesTo(LPFNADDPROPSHEETPAGE add_page, LPARAM lparam);
    // Whether a window some host made of one of the pages is still there: the sheet object must
    // outlive the pages it handed out.
    BOOL PagesShown() const;
    // The prepared template of the page whose record names `template_id`; the id itself when no
    // page does.
    LRESULT PreparedTemplateOf(LRESULT template_id) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL ContinueModal() override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) override;

    PROPSHEETHEADERA m_psh{};
    std::vector<CNetPropertyPage*> m_pages;  // not owned
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bStacked = TRUE;
    BOOL m_bModeless = FALSE;

  private:
    void CommonConstruct(CWnd* parent, UINT start_page);
    void HideStandardButtons();
    LRESULT OnSetDefId(WPARAM wParam);

    std::vector<PROPSHEETPAGEA> m_pageRecords;  // the array m_psh.ppsp points at
};
