#pragma once

// CNetPropertyPage: the base of the applet's pages. Each page carries the common controls' page
// record in its wizard-capable layout (48 bytes), with its template loaded from the class
// library's current resource module (HVXWRES), and turns the sheet's notices into virtual calls.

#include "mfc/cstring.h"
#include "mfc/dialog.h"
#include "win32/property_sheet_api.h"

class CNetPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CNetPropertyPage)

  public:
    CNetPropertyPage();
    CNetPropertyPage(UINT template_id, UINT caption_id = 0);
    CNetPropertyPage(LPCSTR template_name, UINT caption_id = 0);
    void Construct(UINT template_id, UINT caption_id = 0);
    void Construct(LPCSTR template_name, UINT caption_id = 0);

    // Enables (TRUE) or disables the sheet's Apply Now button for this page.
    void SetModified(BOOL changed = TRUE);
    void CancelToClose();
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Finds the template of a record given by id or name and holds it in the record itself.
    static void PrepareRecord(PROPSHEETPAGEA& record);
    // The common controls' page callback: attaches the page window made next to the page.
    static UINT PageCallback(HWND hwnd, UINT message, PROPSHEETPAGEA* record);

    PROPSHEETPAGEA m_psp{};
    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;

  protected:
    void OnOK() override;
    void OnCancel() override;

  private:
    void CommonConstruct(LPCSTR template_name, UINT caption_id);
    // A wizard's answer naming a page by its template id becomes that page's prepared template.
    LRESULT MapWizardResult(LRESULT value);
};
