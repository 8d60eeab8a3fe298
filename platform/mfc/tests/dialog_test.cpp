// A modal dialog of ours on the class library: the nested loop, the data exchange both ways,
// a validation failure that keeps the dialog open on the failing control with its text
// selected, and the message map sending the buttons to their handlers.

#include "mfc/dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "mfc/data_exchange.h"
#include "mfc/message_box.h"
#include "mfc_fixture.h"
#include "win32/resource_script.h"

namespace hvw::mfc::testing {
namespace {

constexpr WORD kNameDialog = 100;
constexpr int kNameEdit = 1000;
constexpr int kCountEdit = 1001;
constexpr int kResetButton = 1002;

// OK is the default push button, so Enter presses it even while an edit field has the focus;
// Escape stands for the button with IDCANCEL.
win32::ResourceModule NameDialogResources() {
    win32::ResourceModule module("TESTRES.DLL");
    module.AddDialog(kNameDialog, win32::Dialog(0, 0, 160, 70)
                                      .Style(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION)
                                      .Caption("Name")
                                      .Font(8, "MS Sans Serif")
                                      .Items({
                                          win32::EditText(kNameEdit, 7, 7, 100, 12, ES_AUTOHSCROLL),
                                          win32::EditText(kCountEdit, 7, 24, 40, 12),
                                          win32::PushButton("Reset", kResetButton, 110, 7, 43, 14),
                                          win32::DefPushButton("OK", IDOK, 50, 50, 50, 14),
                                          win32::PushButton("Cancel", IDCANCEL, 103, 50, 50, 14),
                                      }));
    return module;
}

class CNameDlg : public CDialog {
  public:
    CNameDlg() : CDialog(kNameDialog) {}

    CString name = "abc";
    UINT count = 3;
    int resets = 0;
    int init_calls = 0;
    // Reset opens a dialog of the same kind over this one when set.
    bool nested = false;
    int nested_result = 0;
    bool disabled_under_nested = false;

  protected:
    // Serves both directions: members to controls at initialisation and on UpdateData(FALSE), and
    // back again on OK. DDV_MaxChars must directly follow the DDX_Text of the same field, because
    // a failure goes to the control exchanged last.
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Text(exchange, kNameEdit, name);
        DDV_MaxChars(exchange, name, 5);
        DDX_Text(exchange, kCountEdit, count);
    }
    BOOL OnInitDialog() override {
        ++init_calls;
        if (on_init) {
            on_init();
        }
        return CDialog::OnInitDialog();
    }
    std::function<void()> on_init;
    void OnReset() {
        if (nested) {
            CNameDlg inner;
            inner.m_pParentWnd = this;
            // The lambda runs in the inner dialog's OnInitDialog but captures the outer dialog, so
            // it samples whether the owner is already disabled by then.
            inner.on_init = [this] { disabled_under_nested = !IsWindowEnabled(); };
            nested_result = inner.DoModal();
            return;
        }
        ++resets;
        name = "";
        // FALSE copies the members into the controls; without it the edit field would go on
        // showing the old name.
        UpdateData(FALSE);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNameDlg, CDialog)
ON_BN_CLICKED(kResetButton, OnReset)
END_MESSAGE_MAP()

class DialogTest : public MfcTest {
  protected:
    DialogTest() : MfcTest(NameDialogResources()) {}

    // dialog.m_hWnd is set only while the dialog is open, so this and the helpers built on it
    // belong in callbacks that run during DoModal.
    HWND Item(int id) const { return GetDlgItem(dialog.m_hWnd, id); }
    CString TextOf(int id) const {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    DWORD Selection(int id) const {
        // EM_GETSEL returns the selection's start in the low word and its end in the high word.
        return static_cast<DWORD>(SendMessageA(Item(id), EM_GETSEL, 0, 0));
    }

    CNameDlg dialog;
};

TEST_F(DialogTest, TheMembersGoIntoTheControlsAndOkTakesTheEditedTextsBack) {
    CString shown_name;
    CString shown_count;
    // Queued before DoModal, because that call does not return until the dialog closes; the
    // callback runs while it is open.
    Then(1000, [&] {
        shown_name = TextOf(kNameEdit);
        shown_count = TextOf(kCountEdit);
        SetFocus(Item(kCountEdit));
        // 0 to -1 selects the whole text, so typing 42 replaces the 3 instead of adding to it.
        SendMessageA(Item(kCountEdit), EM_SETSEL, 0, -1);
        input.Type("42");
        input.PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(shown_name, "abc");
    EXPECT_STREQ(shown_count, "3");
    EXPECT_EQ(dialog.count, 42u);
    EXPECT_EQ(dialog.init_calls, 1);
    EXPECT_EQ(dialog.m_hWnd, 0u);
    EXPECT_TRUE(user.Screen().MessageBoxes().empty());
}

TEST_F(DialogTest, AFailingValidatorKeepsTheDialogOpenOnItsControlWithTheTextSelected) {
    bool open_after_failure = false;
    HWND focus_after_failure = 0;
    DWORD selection_after_failure = 0;
    Then(1000, [&] {
        // The limit the exchange set keeps typing to five characters; a text set whole is not
        // held to it.
        SetFocus(Item(kNameEdit));
        SetWindowTextA(Item(kNameEdit), "toolong");
        // On to the next field first, so the focus coming back is the failure's doing.
        input.PressKey(VK_TAB);
        // Enter presses OK, which runs the exchange; DDV_MaxChars then rejects seven characters
        // against its limit of five.
        input.PressKey(VK_RETURN);
    });
    HWND name_edit = 0;
    Then(2000, [&] {
        // Looked up while the dialog is open, since its controls are gone once DoModal returns.
        name_edit = Item(kNameEdit);
        open_after_failure = IsWindowVisible(dialog.m_hWnd) != 0;
        focus_after_failure = Focus();
        selection_after_failure = Selection(kNameEdit);
        // The whole text is still selected, so typing replaces it, and five characters just meet
        // the limit.
        input.Type("short");
        input.PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(open_after_failure);
    // Guards the next check, which two zero handles would also pass.
    EXPECT_NE(focus_after_failure, 0u);
    EXPECT_EQ(focus_after_failure, name_edit);
    // From 0 to 7 covers all of "toolong".
    EXPECT_EQ(selection_after_failure, static_cast<DWORD>(MAKELRESULT(0, 7)));
    EXPECT_STREQ(dialog.name, "short");
    ASSERT_EQ(user.Screen().MessageBoxes().size(), 1u);
    const win32::MessageBoxRecord& box = user.Screen().MessageBoxes()[0];
    EXPECT_NE(box.text.find('5'), std::string::npos) << box.text;
    EXPECT_EQ(box.icon, MB_ICONEXCLAMATION);
}

TEST_F(DialogTest, AButtonReachesItsHandlerThroughTheMessageMapAndEscapeCancels) {
    Then(1000, [&] { input.Click(Item(kResetButton)); });
    Then(2000, [&] { input.PressKey(VK_ESCAPE); });
    CString name_after_reset;
    // Queued last but due at 1500, between the click at 1000 and the Escape at 2000, so it reads
    // the field after the reset and before the close.
    Then(1500, [&] { name_after_reset = TextOf(kNameEdit); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.resets, 1);
    EXPECT_STREQ(name_after_reset, "");
}

TEST_F(DialogTest, ADialogRunFromAHandlerNestsItsLoopOverItsDisabledOwner) {
    dialog.nested = true;
    Then(1000, [&] { input.Click(Item(kResetButton)); });
    // By 2000 the inner dialog has the input, so Escape cancels that one, and the Enter at 3000
    // closes the outer one with OK.
    Then(2000, [&] { input.PressKey(VK_ESCAPE); });
    Then(3000, [&] { input.PressKey(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.nested_result, IDCANCEL);
    EXPECT_TRUE(dialog.disabled_under_nested);
}

TEST_F(DialogTest, ATemplateTheResourceModuleLacksEndsTheRunAtOnce) {
    // NameDialogResources defines only dialog 100, so the template lookup for 999 fails and
    // DoModal reports -1.
    CDialog missing(999);
    EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
}  // namespace hvw::mfc::testing
