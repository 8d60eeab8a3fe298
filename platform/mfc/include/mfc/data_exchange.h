#pragma once

// Dialog data exchange and validation: CDataExchange carries the direction and the control last
// prepared; the DDX_ functions move a member to or from a control, the DDV_ functions check a
// member while saving. Fail gives the last control the focus, selects an edit control's text
// and ends the exchange, which UpdateData then answers with FALSE.

#include "mfc/cstring.h"
#include "mfc/wnd.h"

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The dialog's control with this id, now the last control.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    [[noreturn]] void Fail();
};

// What Fail throws; UpdateData catches it.
class CUserException {};

void DDX_Text(CDataExchange* exchange, int id, CString& value);
void DDX_Text(CDataExchange* exchange, int id, int& value);
void DDX_Text(CDataExchange* exchange, int id, UINT& value);
void DDX_Check(CDataExchange* exchange, int id, int& value);
void DDX_Radio(CDataExchange* exchange, int id, int& value);
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
void DDX_CBString(CDataExchange* exchange, int id, CString& value);
void DDX_LBIndex(CDataExchange* exchange, int id, int& index);
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

// Longer than `count`: the class library's too-many-characters prompt, and Fail. Otherwise the
// last control, when an edit control, is limited to `count` characters.
void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count);
