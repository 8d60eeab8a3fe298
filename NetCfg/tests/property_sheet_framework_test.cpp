// The property page and sheet framework on the common controls: the records in their
// wizard-capable layouts with templates from HVXWRES, the notices turned into the pages' virtual
// calls and answered as the sheet expects, the sheet's own modal run ended by its buttons, and
// a wizard's page named by its template id.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework_fixture.h"
#include "hvxwres/resource_ids.h"
#include "mfc/data_exchange.h"
#include "win32/resource_api.h"
#include "win32/window_messages.h"

namespace hvxwcfg::testing {
namespace {

using hvw::hvxwres::IDD_ABOUT_PAGE;
using hvw::hvxwres::IDD_CONFIG_PAGE;
using hvw::hvxwres::IDD_LINK_PAGE;
using hvw::hvxwres::IDD_WEP_PAGE;

// A page that keeps what it was asked and answers as the test says.
class RecordingPage : public CNetPropertyPage {
  public:
    // The call list is held by reference and shared by the three pages, so it shows their order
    // and must outlive them. The template id serves as the page's name in it, as in "267 load".
    explicit RecordingPage(UINT template_id, std::vector<std::string>& calls)
        : calls_(calls), name_(std::to_string(template_id)) {
        Construct(template_id, hvw::hvxwres::IDS_APPLET_NAME);
    }

    void DoDataExchange(CDataExchange* exchange) override {
        calls_.push_back(name_ + (exchange->m_bSaveAndValidate ? " save" : " load"));
    }
    // Recorded before answering, so a refused apply counts as well.
    BOOL OnApply() override {
        calls_.push_back(name_ + " apply");
        return apply_answer;
    }
    LRESULT OnWizardNext() override { return next_answer; }

    BOOL apply_answer = TRUE;
    // 0 lets the wizard go on to the following page.
    LRESULT next_answer = 0;

  private:
    std::vector<std::string>& calls_;
    std::string name_;
};

// The pages are members added in the order link, config, wep, which gives them the indexes 0, 1
// and 2.
class RecordingSheet : public CNetPropertySheet {
  public:
    explicit RecordingSheet(std::vector<std::string>& calls)
        : CNetPropertySheet(hvw::hvxwres::IDS_APPLET_NAME),
          link(IDD_LINK_PAGE, calls),
          config(IDD_CONFIG_PAGE, calls),
          wep(IDD_WEP_PAGE, calls) {
        AddPage(&link);
        AddPage(&config);
        AddPage(&wep);
    }

    RecordingPage link;
    RecordingPage config;
    RecordingPage wep;
};

// The applet's module is current, as in its exports: templates come from HVXWRES.
class SheetFrameworkTest : public FrameworkTest {
  protected:
    template <typename Look>
    void At(hvw::sim::Microseconds when, Look look) {
        // DoModal holds up the test's body, so whatever must happen while the sheet is open is
        // scheduled beforehand on the simulated clock. The window handle is read when the action
        // runs, because it doesn't exist yet at this point.
        machine->Scheduler().After(when, [this, look] { look(sheet.m_hWnd); });
    }
    HWND CurrentPage() const {
        return static_cast<HWND>(SendMessageA(sheet.m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    }

    // The order of these members matters: the sheet's constructor needs the module to be current
    // and keeps a reference to calls, so both come first and are destroyed last.
    AfxModuleScope module{hvw::win32::CallingProcess().ModuleState<AppletModule>().Module()};
    std::vector<std::string> calls;
    RecordingSheet sheet{calls};
};

TEST_F(SheetFrameworkTest, RecordsHaveTheWizardCapableLayoutsAndTemplatesFromTheResourceModule) {
    const PROPSHEETPAGEA& record = sheet.link.m_psp;
    // Ten members of 4 bytes and the two header strings of the wizard layout make 48. The sheet's
    // header below is 40 bytes and three more handles, 52.
    EXPECT_EQ(record.dwSize, 48u);
    EXPECT_EQ(record.dwFlags & (PSP_USECALLBACK | PSP_USETITLE), PSP_USECALLBACK | PSP_USETITLE);
    EXPECT_STREQ(record.pszTitle, "HVW2410A Wireless LAN");
    EXPECT_EQ(record.hInstance, App().resources);
    EXPECT_EQ(sheet.link.m_nIDHelp, IDD_LINK_PAGE);
    EXPECT_EQ(sheet.m_psh.dwSize, 52u);
    EXPECT_EQ(sheet.m_psh.dwFlags & PSH_PROPSHEETPAGE, PSH_PROPSHEETPAGE);
    EXPECT_STREQ(sheet.m_psh.pszCaption, "HVW2410A Wireless LAN");

    // A copy, because PrepareRecord changes the record it is given.
    PROPSHEETPAGEA prepared = record;
    CNetPropertyPage::PrepareRecord(prepared);
    EXPECT_EQ(prepared.dwFlags & PSP_DLGINDIRECT, PSP_DLGINDIRECT);
    const HRSRC found = FindResourceA(App().resources, MAKEINTRESOURCEA(IDD_LINK_PAGE),
                                      MAKEINTRESOURCEA(RT_DIALOG));
    // pResource shares its place with pszTemplate: the template's id is replaced by a pointer to
    // the loaded template, as PSP_DLGINDIRECT requires.
    EXPECT_EQ(prepared.pResource, LockResource(LoadResource(App().resources, found)));

    PROPSHEETPAGEA missing = record;
    // No dialog has this id, so the prepared record ends with a null template instead of the old
    // id.
    missing.pszTemplate = MAKEINTRESOURCEA(4000);
    CNetPropertyPage::PrepareRecord(missing);
    EXPECT_EQ(missing.pResource, nullptr);

    // The sheet has no window yet; the choice is kept for when it opens.
    EXPECT_TRUE(sheet.SetActivePage(&sheet.wep));
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(sheet.GetActivePage(), &sheet.wep);
}

TEST_F(SheetFrameworkTest, PagesAreFilledAgainOnlyFromTheirSecondActivation) {
    At(1000, [&](HWND) { input->PressKey(VK_NEXT, false, true); });
    At(2000, [&](HWND) { input->PressKey(VK_PRIOR, false, true); });
    At(3000, [&](HWND) { input->PressKey(VK_NEXT); });  // without Ctrl: no tab change
    At(4000, [&](HWND window) {
        EXPECT_EQ(CurrentPage(), sheet.link.m_hWnd);
        EXPECT_TRUE(sheet.PagesShown());
        input->Click(GetDlgItem(window, IDCANCEL));
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // 267 is the link page and 264 the configuration page. Leaving a page saves it, Cancel saves
    // nothing, and the WEP page, never shown, leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"267 load", "267 save", "264 load", "264 save",
                                               "267 load"}))
        << "each page loads once at its creation, and the link page once more when it comes back";
    EXPECT_FALSE(sheet.PagesShown());
}

TEST_F(SheetFrameworkTest, APageRefusingItsApplyKeepsTheSheetOpen) {
    // The first OK meets this refusal; the second comes after the answer has been turned, and ends
    // the modal run.
    sheet.link.apply_answer = FALSE;
    At(1000, [&](HWND window) { input->Click(GetDlgItem(window, IDOK)); });
    At(2000, [&](HWND window) {
        EXPECT_NE(CurrentPage(), 0u) << "still open";
        sheet.link.apply_answer = TRUE;
        input->Click(GetDlgItem(window, IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "267 apply"), 2);
}

TEST_F(SheetFrameworkTest, NoticesFromAnotherWindowAreNotThePagesOwn) {
    At(1000, [&](HWND window) {
        const HWND stranger = HostWindow("stranger");
        // The page goes by the sender's window: with the stranger's handle the answer is 0 and
        // OnApply isn't called, with the sheet's handle the refusal comes back.
        PSHNOTIFY notice{{stranger, 0, PSN_APPLY}, 0};
        EXPECT_EQ(SendMessageA(sheet.link.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)),
                  0);
        notice.hdr.hwndFrom = window;
        sheet.link.apply_answer = FALSE;
        EXPECT_EQ(SendMessageA(sheet.link.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)),
                  PSNRET_INVALID_NOCHANGEPAGE);
        input->Click(GetDlgItem(window, IDCANCEL));
    });
    sheet.DoModal();
    // The count of 1 is the notice sent in the sheet's name; the Cancel that ends the run applies
    // nothing.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "267 apply"), 1);
}

TEST_F(SheetFrameworkTest, AWizardsNextNamedByTemplateIdGoesToThatPage) {
    sheet.m_psh.dwFlags |= PSH_WIZARD;
    // The handler names a page by its template id, but the sheet knows its pages by their prepared
    // templates, so the framework has to turn the id into that pointer.
    sheet.link.next_answer = IDD_WEP_PAGE;
    At(1000, [&](HWND window) {
        PSHNOTIFY notice{{window, 0, PSN_WIZNEXT}, 0};
        const HRSRC found = FindResourceA(App().resources, MAKEINTRESOURCEA(IDD_WEP_PAGE),
                                          MAKEINTRESOURCEA(RT_DIALOG));
        // Sent by hand, the notice shows the answer without moving the wizard; the click below
        // then makes the move.
        EXPECT_EQ(SendMessageA(CurrentPage(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)),
                  reinterpret_cast<LRESULT>(LockResource(LoadResource(App().resources, found))))
            << "the prepared template of that page";
        input->Click(GetDlgItem(window, ID_WIZNEXT));
    });
    At(2000, [&](HWND window) {
        EXPECT_EQ(CurrentPage(), sheet.wep.m_hWnd) << "the configuration page is skipped";
        input->Click(GetDlgItem(window, IDCANCEL));
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(SheetFrameworkTest, AWizardsDefaultButtonIsOneThatCanBePressed) {
    sheet.m_psh.dwFlags |= PSH_WIZARD;
    At(1000, [&](HWND window) {
        ASSERT_FALSE(IsWindowVisible(GetDlgItem(window, ID_WIZFINISH)));
        // Finish is hidden on this page, so the sheet must not take it as the default and falls
        // back to Cancel.
        SendMessageA(window, DM_SETDEFID, ID_WIZFINISH, 0);
        // The high word of the answer holds a flag and the low word the button's id.
        EXPECT_EQ(LOWORD(SendMessageA(window, DM_GETDEFID, 0, 0)), IDCANCEL)
            << "the first of OK, Cancel, Apply Now and Help a wizard shows";
        SendMessageA(window, DM_SETDEFID, ID_WIZNEXT, 0);
        EXPECT_EQ(LOWORD(SendMessageA(window, DM_GETDEFID, 0, 0)), ID_WIZNEXT);
        input->Click(GetDlgItem(window, IDCANCEL));
    });
    sheet.DoModal();
}

TEST_F(SheetFrameworkTest, TheSheetsButtonsStayBelowItsPages) {
    At(1000, [&](HWND window) {
        RECT page{};
        RECT ok{};
        RECT whole{};
        GetWindowRect(CurrentPage(), &page);
        GetWindowRect(GetDlgItem(window, IDOK), &ok);
        GetWindowRect(window, &whole);
        // The rectangles are all in screen coordinates, and a bottom edge lies just outside its
        // window, so equal values mean touching without overlap.
        EXPECT_GE(ok.top, page.bottom);
        EXPECT_LE(ok.bottom, whole.bottom);
        input->Click(GetDlgItem(window, IDCANCEL));
    });
    sheet.DoModal();
}

TEST_F(SheetFrameworkTest, AChangedPageEnablesApplyNow) {
    At(1000, [&](HWND window) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, ID_APPLY_NOW)));
        sheet.link.SetModified(TRUE);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, ID_APPLY_NOW)));
        // The link page is the sole changed page, so taking its mark back leaves nothing to apply.
        sheet.link.SetModified(FALSE);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, ID_APPLY_NOW)));
        input->Click(GetDlgItem(window, IDCANCEL));
    });
    sheet.DoModal();
}

}  // namespace
}  // namespace hvxwcfg::testing
