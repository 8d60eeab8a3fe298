// The common controls' sheet as the class library's property pages use it: page objects
// attached through the creation hook from the page callback, the sheet object hooked as it is
// made and run modeless in the class library's modal loop until PSM_GETCURRENTPAGEHWND answers
// 0, page notices through the page's OnNotify, and a page whose data exchange fails on
// kill-active keeping its tab with the failing control focused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hvxwres/hvxwres_module.h"
#include "hvxwres/resource_ids.h"
#include "mfc/data_exchange.h"
#include "mfc/dialog.h"
#include "mfc_fixture.h"
#include "win32/property_sheet_api.h"

namespace hvw::mfc::testing {
namespace {

using ::testing::ElementsAre;

// Ties one page record to one window object: the record carries the object's own address in
// `lParam`, so a page must stay where it was built while the sheet can reach it.
class CTestPage : public CDialog {
  public:
    CTestPage(WORD template_id, std::string name, std::vector<std::string>& heard)
        : name_(std::move(name)), heard_(heard) {
        record.dwSize = PROPSHEETPAGEA_V2_SIZE;
        record.dwFlags = PSP_USECALLBACK;
        record.hInstance = AfxGetResourceHandle();
        record.pszTemplate = MAKEINTRESOURCEA(template_id);
        record.pfnDlgProc = &AfxDlgProc;
        record.lParam = reinterpret_cast<LPARAM>(this);
        record.pfnCallback = &PageCallback;
    }

    PROPSHEETPAGEA record{};
    CString ssid;
    int max_ssid = 32;

  protected:
    // Static because the common controls call it with the record alone; `lParam` leads back to the
    // object. PSPCB_CREATE comes before the page's dialog is made, so the hook set here attaches
    // that window to the object, and a 0 answer would refuse the page.
    static UINT PageCallback(HWND, UINT message, PROPSHEETPAGEA* page) {
        if (message == PSPCB_CREATE) {
            AfxHookWindowCreate(reinterpret_cast<CWnd*>(page->lParam));
            return TRUE;
        }
        if (message == PSPCB_RELEASE) {
            AfxUnhookWindowCreate();
        }
        return 0;
    }
    void DoDataExchange(CDataExchange* exchange) override {
        // A page whose template has no such control exchanges nothing, so its `UpdateData` has
        // nothing to fail on.
        if (GetDlgItem(hvxwres::IDC_SSID) != nullptr) {
            DDX_Text(exchange, hvxwres::IDC_SSID, ssid);
            // Must follow the DDX_Text of the same control: it checks the text just read, and a
            // failure returns the focus to the control prepared last.
            DDV_MaxChars(exchange, ssid, max_ssid);
        }
    }
    // The return value says whether the notice was handled; the sheet's answer travels in
    // `result`. For PSN_KILLACTIVE a 1 there keeps the page active.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        *result = 0;
        if (notice->code == PSN_SETACTIVE) {
            heard_.push_back(name_ + " setactive");
        } else if (notice->code == PSN_KILLACTIVE) {
            // Noted before the exchange runs, so a refused attempt is heard too.
            heard_.push_back(name_ + " killactive");
            *result = UpdateData(TRUE) ? 0 : 1;
        } else if (notice->code == PSN_APPLY) {
            heard_.push_back(name_ + " apply");
        } else {
            return FALSE;
        }
        return TRUE;
    }
    // Empty because the base versions would end the page's dialog, while closing belongs to the
    // sheet.
    void OnOK() override {}
    void OnCancel() override {}
    // The sheet translates the keyboard, not its pages.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

  private:
    std::string name_;
    std::vector<std::string>& heard_;
};

class CTestSheet : public CWnd {
  public:
    std::vector<PROPSHEETPAGEA> records;

    // Returns the identifier of the last button clicked, or -1 when the sheet could not be made.
    int DoModal() {
        PROPSHEETHEADERA header{};
        header.dwSize = PROPSHEETHEADERA_V2_SIZE;
        header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
        header.pszCaption = "Adapter";
        header.nPages = static_cast<UINT>(records.size());
        header.ppsp = records.data();
        m_nModalResult = 0;
        m_nFlags |= WF_CONTINUEMODAL;
        AfxHookWindowCreate(this);
        const LONG_PTR made = PropertySheetA(&header);
        // Taken off before the result is checked, so a failed creation leaves no hook waiting for
        // some later window.
        AfxUnhookWindowCreate();
        if (made == 0 || made == -1) {
            return -1;
        }
        RunModalLoop();
        // A modeless sheet does not destroy itself on OK or Cancel; it only stops naming a current
        // page, so its owner has to do it.
        DestroyWindow();
        return m_nModalResult;
    }

  protected:
    BOOL ContinueModal() override {
        return CWnd::ContinueModal() && SendMessage(PSM_GETCURRENTPAGEHWND) != 0;
    }
    // A nonzero answer means the sheet used the message as a dialog key, and the loop must not
    // dispatch it again.
    BOOL PreTranslateMessage(MSG* message) override {
        return static_cast<BOOL>(
            SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(message)));
    }
    // The button that ended the sheet.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // BN_CLICKED is 0, which a menu command also has in its high word; only a control passes
        // its window in `lParam`.
        if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
            m_nModalResult = LOWORD(wParam);
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

class SheetHostTest : public MfcTest {
  protected:
    // The base runs first, making the resource library current before the pages copy its handle
    // into their records.
    SheetHostTest() : MfcTest(hvxwres::BuildHvxwresModule()) {
        // These are copies of the records, but their `lParam` still points to the fixture's page
        // objects.
        sheet.records = {config.record, wep.record};
    }
    HWND Control(CWnd& page, int id) { return GetDlgItem(page.m_hWnd, id); }

    std::vector<std::string> heard;
    CTestPage config{hvxwres::IDD_CONFIG_PAGE, "config", heard};
    CTestPage wep{hvxwres::IDD_WEP_PAGE, "wep", heard};
    CTestSheet sheet;
};

TEST_F(SheetHostTest, PagesAreTheirObjectsAndTheLoopEndsWhenTheSheetClosesItself) {
    HWND config_window = 0;
    HWND wep_window = 0;
    // The actions are queued before `DoModal`, which returns only after the sheet has closed;
    // handles are saved here because they are 0 by then.
    Then(1000, [&] {
        config_window = config.m_hWnd;
        input.PressKey(VK_NEXT, false, true);
    });
    // The second page gets its window when it is first shown, so its handle is read after the page
    // change.
    Then(2000, [&] {
        wep_window = wep.m_hWnd;
        input.Click(GetDlgItem(sheet.m_hWnd, IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_NE(config_window, 0u);
    EXPECT_NE(wep_window, 0u);
    EXPECT_EQ(config.m_hWnd, 0u);
    EXPECT_EQ(sheet.m_hWnd, 0u);
    // OK asks only the active page to give way, then applies both, the hidden one included.
    EXPECT_THAT(heard, ElementsAre("config setactive", "config killactive", "wep setactive",
                                   "wep killactive", "config apply", "wep apply"));
}

// "too long" has 8 characters against a limit of 3, so the page change at 1000 is refused and the
// sheet is still on the first page at 2000.
TEST_F(SheetHostTest, AFailingExchangeOnKillActiveKeepsThePageWithItsControlFocused) {
    config.max_ssid = 3;
    bool still_on_config = false;
    bool focus_in_ssid = false;
    HWND ssid = 0;
    Then(1000, [&] {
        ssid = Control(config, hvxwres::IDC_SSID);
        SetWindowTextA(ssid, "too long");
        input.PressKey(VK_NEXT, false, true);
    });
    Then(2000, [&] {
        still_on_config =
            sheet.SendMessage(PSM_GETCURRENTPAGEHWND) == static_cast<LRESULT>(config.m_hWnd);
        // The network name is a combo box: the focus is in its edit field.
        focus_in_ssid = Focus() == ssid || IsChild(ssid, Focus());
        SetWindowTextA(ssid, "ok");
        input.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(still_on_config);
    EXPECT_TRUE(focus_in_ssid);
    ASSERT_EQ(user.Screen().MessageBoxes().size(), 1u);
    EXPECT_EQ(user.Screen().MessageBoxes()[0].text, "Type at most 3 characters.");
    // Escape adds no second kill-active: cancelling runs no exchange, so the single message box
    // came from the page change.
    EXPECT_THAT(heard, ElementsAre("config setactive", "config killactive"));
}

}  // namespace
}  // namespace hvw::mfc::testing
