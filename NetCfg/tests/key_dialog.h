#pragma once

// A small dialog program of ours on HVXWRES's "other network" template: its key field is a
// hex-entry control checked for 26 hex digits, as the tray program's key dialogs check theirs.

#include "hvxwcfg/hex_edit.h"
#include "hvxwcfg/key_validators.h"
#include "hvxwres/hvxwres_module.h"
#include "hvxwres/resource_ids.h"
#include "mfc/dialog.h"
#include "mfc_fixture.h"
#include "win32/dialog_api.h"
#include "win32/message_box_api.h"

namespace hvw::hvxwcfg::testing {

class CKeyDlg : public CDialog {
  public:
    CKeyDlg() : CDialog(hvxwres::IDD_TRAY_OTHER_NETWORK) {}

    CString key;
    CHexEdit key_edit;
    char separator = '\0';
    BOOL separator_refused = FALSE;
    // What the dialog answers the control's refused-character notice.
    LRESULT rejected_answer = 1;
    int rejected_notices = 0;

  protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        key_edit.AttachToDlgItem(separator_refused, hvxwres::IDC_TRAY_KEY, this, separator, 0);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Text(exchange, hvxwres::IDC_TRAY_KEY, key);
        DDV_HexDigitCount(exchange, hvxwres::IDC_TRAY_KEY, key, 26);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && HIWORD(wParam) == HEN_REJECTED_CHAR) {
            ++rejected_notices;
            return rejected_answer;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class KeyDialogTest : public mfc::testing::MfcTest {
  protected:
    KeyDialogTest() : MfcTest(hvxwres::BuildHvxwresModule()) {}

    // The dialog made modeless and the key field given the focus.
    void Open() {
        ASSERT_TRUE(dialog.Create(hvxwres::IDD_TRAY_OTHER_NETWORK));
        dialog.key_edit.SetFocus();
    }
    void Pump() {
        MSG message;
        while (PeekMessageA(&message, 0, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageA(dialog.m_hWnd, &message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
    }
    // Characters no key of the operator's keyboard makes, as WM_CHAR messages.
    void PostChars(const std::string& characters) {
        for (const char c : characters) {
            PostMessageA(dialog.key_edit.m_hWnd, WM_CHAR, static_cast<BYTE>(c), 1);
        }
    }
    CString KeyText() const {
        CString text;
        dialog.key_edit.GetWindowText(text);
        return text;
    }
    std::size_t Beeps() const { return user.Screen().Beeps().size(); }

    CKeyDlg dialog;
};

}  // namespace hvw::hvxwcfg::testing
