#pragma once

// CDialog: a dialog box from a template of the application's resource module, run modally in
// the class library's own loop or created modeless. OnInitDialog fills the controls from the
// members (UpdateData(FALSE)); OK takes them back with validation and ends the dialog only when
// that succeeds.

#include "mfc/wnd.h"
#include "win32/resource_dialog.h"
#include "win32/resource_name.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()

  public:
    CDialog();
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR template_name, CWnd* parent = nullptr);

    // -1 when the dialog could not be made.
    virtual int DoModal();
    virtual BOOL OnInitDialog();
    BOOL Create(UINT template_id, CWnd* parent = nullptr);
    BOOL CreateIndirect(const hvw::win32::DialogTemplate* dialog_template, CWnd* parent = nullptr);
    void EndDialog(int result);

    BOOL PreTranslateMessage(MSG* message) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;

    UINT m_nIDHelp = 0;

  protected:
    virtual void OnOK();
    virtual void OnCancel();

    // The template by name or id, found in the resource module when the dialog is made.
    hvw::win32::NameOrOrdinal m_lpszTemplateName;
    const hvw::win32::DialogTemplate* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

  private:
    BOOL CreateDlgIndirect(const hvw::win32::DialogTemplate* dialog_template, CWnd* parent,
                           HINSTANCE instance);
    const hvw::win32::DialogTemplate* FindTemplate(HINSTANCE& instance) const;
};
