// The common controls' property sheet with two pages from HVXWRES's templates: pages made as
// they are first shown, the page notices in their order (activation, kill-active, apply,
// reset), the sheet's buttons, a page that refuses to let go or to apply, the modeless sheet's
// end, tabs switched by key, a wizard with header titles, and the published numbers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hvxwres/hvxwres_module.h"
#include "hvxwres/resource_ids.h"
#include "sim/scheduler.h"
#include "win32/calling_thread.h"
#include "win32/desktop.h"
#include "win32/dialog_command_ids.h"
#include "win32/module_api.h"
#include "win32/module_table.h"
#include "win32/operator_input.h"
#include "win32/property_sheet_api.h"
#include "win32/registry.h"
#include "win32/resource_api.h"
#include "win32/user_side.h"
#include "win32/window_api.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

// What a page of the test heard, and what it answers.
struct PageLog {
    std::string name;
    // Both pages' logs point at the fixture's one list, so the order of notices between pages can
    // be checked as well as within one page. PageProcedure uses the pointer without a null check,
    // so it must be set before a sheet opens.
    std::vector<std::string>* heard = nullptr;
    // Keyed by notice code. A code without an entry is answered 0, which lets the sheet go on, so
    // a test sets just the refusals and jumps it needs.
    std::map<UINT, LRESULT> answers;
    // The PSPCB_ messages are kept apart from the notices, since they follow the life of the page
    // record and can come when the page has no window.
    std::vector<UINT> callbacks;
};

// The codes are negative numbers held in an unsigned type, so the default branch casts back to
// int: an unexpected static_cast<UINT>(-204) shows up in a failure as "-204" and not as a huge
// number.
std::string NoticeName(UINT code) {
    switch (code) {
        case PSN_SETACTIVE:
            return "setactive";
        case PSN_KILLACTIVE:
            return "killactive";
        case PSN_APPLY:
            return "apply";
        case PSN_RESET:
            return "reset";
        case PSN_QUERYCANCEL:
            return "querycancel";
        case PSN_WIZNEXT:
            return "wiznext";
        case PSN_WIZBACK:
            return "wizback";
        case PSN_WIZFINISH:
            return "wizfinish";
        case PSN_HELP:
            return "help";
        default:
            return std::to_string(static_cast<int>(code));
    }
}

// The dialog procedure shared by all test pages. It finds its page's log through DWLP_USER and
// writes each notice down before answering it. TRUE tells the dialog manager that the message was
// handled; the answer the sheet reads is the one in DWLP_MSGRESULT.
LONG_PTR PageProcedure(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // For a property page WM_INITDIALOG brings the page's PROPSHEETPAGEA, not a bare user
        // value. The log's address is one step further, in that record's lParam.
        const auto* record = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
        SetWindowLongPtrA(page, DWLP_USER, record->lParam);
        return TRUE;
    }
    auto* log = reinterpret_cast<PageLog*>(GetWindowLongPtrA(page, DWLP_USER));
    // A dialog can get messages before WM_INITDIALOG has stored the log, so a null log must be
    // tolerated here.
    if (message != WM_NOTIFY || log == nullptr) {
        return FALSE;
    }
    const auto* notice = reinterpret_cast<const PSHNOTIFY*>(lParam);
    std::string line = log->name + " " + NoticeName(notice->hdr.code);
    // PSN_APPLY carries a nonzero lParam when the sheet is about to close, as with OK. The suffix
    // lets the expected lists tell that from an apply that leaves the sheet open.
    if (notice->hdr.code == PSN_APPLY && notice->lParam) {
        line += " closing";
    }
    log->heard->push_back(line);
    const auto answer = log->answers.find(notice->hdr.code);
    // Written for each notice, zero included, because the slot keeps its value: a refusal given to
    // one notice would otherwise still be there for the next.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, answer == log->answers.end() ? 0 : answer->second);
    return TRUE;
}

// Finds the log through the record, as there may be no window yet. The return value matters for
// PSPCB_CREATE, where 0 would stop the page from being made.
UINT PageCallback(HWND, UINT message, PROPSHEETPAGEA* page) {
    reinterpret_cast<PageLog*>(page->lParam)->callbacks.push_back(message);
    return 1;
}

// The sheet callback is a plain function pointer and cannot capture, so it reaches the test's
// local list through this pointer. It is set just around the PropertySheetA call.
std::vector<std::pair<HWND, UINT>>* sheet_callbacks_seen = nullptr;

// Gives each test its own simulated desktop, a loaded resource module and two page logs that write
// to one list. The page records live here too, because a header holds no more than a pointer to
// them.
class PropertySheetTest : public ::testing::Test {
  protected:
    PropertySheetTest() {
        // The module has to be registered before LoadLibraryA can find it by name, and its handle
        // is needed by the page records built later.
        user.AddModule(ModuleDefinition{
            .file_name = "HVXWRES.DLL",
            .resources = std::make_shared<const ResourceModule>(hvxwres::BuildHvxwresModule())});
        resources = LoadLibraryA("HVXWRES.DLL");
        config.name = "config";
        wep.name = "wep";
        config.heard = wep.heard = &heard;
    }

    // Builds a record in the second layout, the one with room for header titles. It stores the
    // address of the log, so the log has to outlive the sheet.
    PROPSHEETPAGEA Page(WORD template_id, PageLog& log) const {
        PROPSHEETPAGEA page{};
        page.dwSize = PROPSHEETPAGEA_V2_SIZE;
        page.dwFlags = PSP_USECALLBACK;
        page.hInstance = resources;
        // A resource number passed in the pointer argument, in the way MAKEINTRESOURCE does it; it
        // is not the address of a string.
        page.pszTemplate = reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(template_id));
        page.pfnDlgProc = &PageProcedure;
        page.lParam = reinterpret_cast<LPARAM>(&log);
        page.pfnCallback = &PageCallback;
        return page;
    }
    // Refills the member list of pages and points the header at it. The result is good until that
    // list is changed, so two headers from this method cannot be used side by side.
    PROPSHEETHEADERA Header(DWORD flags) {
        pages = {Page(hvxwres::IDD_CONFIG_PAGE, config), Page(hvxwres::IDD_WEP_PAGE, wep)};
        PROPSHEETHEADERA header{};
        header.dwSize = PROPSHEETHEADERA_V2_SIZE;
        header.dwFlags = PSH_PROPSHEETPAGE | flags;
        header.pszCaption = "Adapter";
        header.nPages = static_cast<UINT>(pages.size());
        header.ppsp = pages.data();
        return header;
    }
    // With PSH_MODELESS the return value of PropertySheetA is the sheet's window; without it, it
    // is the outcome after the sheet has ended.
    HWND OpenModeless(DWORD flags = 0) {
        const PROPSHEETHEADERA header = Header(PSH_MODELESS | flags);
        return static_cast<HWND>(PropertySheetA(&header));
    }
    // Runs the caller's side of a modeless sheet: what the programs do between user actions.
    void Pump(HWND sheet) {
        // The sheet gets the first look at each message through PSM_ISDIALOGMESSAGE, which is how
        // keys and its own closing are handled. What it declines goes the usual way. PeekMessageA
        // does not wait, so the loop stops once the queue is empty.
        MSG message;
        while (PeekMessageA(&message, 0, 0, 0, PM_REMOVE)) {
            if (!SendMessageA(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&message))) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
    }
    // Also the test for the end: a modeless sheet that has closed itself answers 0 here, though
    // its window stays until the caller destroys it.
    HWND CurrentPage(HWND sheet) {
        return static_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    HWND Tabs(HWND sheet) {
        return static_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    }
    // Pumps after the click, so that the notices it leads to are in the list when the test looks.
    void Click(HWND sheet, int id) {
        input.Click(GetDlgItem(sheet, id));
        Pump(sheet);
    }

    // Declaration order counts from here on: the user side takes the clock and the registry, and
    // the owner, desktop and input are built on the user side. Destruction runs the other way
    // round.
    sim::Scheduler clock;
    Registry registry;
    UserSide user{clock, registry, WindowsVersion::kWindowsXp};
    OwnerScope owner{user};
    Desktop& desktop = user.Windows();
    OperatorInput input{desktop};
    HMODULE resources = 0;
    PageLog config;
    PageLog wep;
    std::vector<std::string> heard;
    // The storage behind the header's ppsp.
    std::vector<PROPSHEETPAGEA> pages;
};

TEST_F(PropertySheetTest, SwitchesPagesAndDeliversKillActiveAndApplyInOrder) {
    const HWND sheet = OpenModeless();
    ASSERT_NE(sheet, 0u);
    const HWND first = CurrentPage(sheet);
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(IsChild(sheet, first));
    EXPECT_EQ(SendMessageA(Tabs(sheet), TCM_GETITEMCOUNT, 0, 0), 2);
    // Both tabs exist, yet just the first page has been heard from: a page is made when it is
    // first shown.
    EXPECT_THAT(heard, ElementsAre("config setactive"));

    input.ClickTab(Tabs(sheet), 1);
    Pump(sheet);
    const HWND second = CurrentPage(sheet);
    EXPECT_NE(second, first);
    EXPECT_TRUE(IsWindowVisible(second));
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_TRUE(IsWindowEnabled(second));

    // Apply starts out disabled and is enabled by a page reporting a change with PSM_CHANGED.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    SendMessageA(sheet, PSM_CHANGED, second, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));

    Click(sheet, IDOK);
    // OK first asks the visible page, wep, to let go. Then both visited pages are told to apply,
    // in page order and not in the order of the last visit.
    EXPECT_THAT(heard, ElementsAre("config setactive", "config killactive", "wep setactive",
                                   "wep killactive", "config apply closing", "wep apply closing"));
    // The sheet has closed itself: the caller's loop ends here and destroys the window.
    EXPECT_EQ(CurrentPage(sheet), 0u);
    DestroyWindow(sheet);
    // The three messages mark the record being taken over, the window being made and the record
    // being let go at destruction.
    EXPECT_THAT(config.callbacks, ElementsAre(PSPCB_ADDREF, PSPCB_CREATE, PSPCB_RELEASE));
    EXPECT_THAT(wep.callbacks, ElementsAre(PSPCB_ADDREF, PSPCB_CREATE, PSPCB_RELEASE));
}

TEST_F(PropertySheetTest, AnUnvisitedPageIsNeverMadeAndHearsNothing) {
    const HWND sheet = OpenModeless();
    // Applies without closing: config lets go, applies without the "closing" mark and is activated
    // again, all before the cancel below.
    SendMessageA(sheet, PSM_APPLY, 0, 0);
    Click(sheet, IDCANCEL);
    EXPECT_THAT(heard, ElementsAre("config setactive", "config killactive", "config apply",
                                   "config setactive", "config querycancel", "config reset"));
    // The second record was taken over but no window was ever made from it. This is checked before
    // DestroyWindow, so no release is in the list yet.
    EXPECT_THAT(wep.callbacks, ElementsAre(PSPCB_ADDREF));
    EXPECT_EQ(CurrentPage(sheet), 0u);
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, APageThatWillNotLetGoKeepsTheTab) {
    // TRUE in answer to PSN_KILLACTIVE means that the page refuses to lose the activation.
    config.answers[PSN_KILLACTIVE] = TRUE;
    const HWND sheet = OpenModeless();
    const HWND first = CurrentPage(sheet);
    input.ClickTab(Tabs(sheet), 1);
    Pump(sheet);
    EXPECT_EQ(CurrentPage(sheet), first);
    // The tab control must go back as well, or the selected tab and the visible page would
    // disagree.
    EXPECT_EQ(SendMessageA(Tabs(sheet), TCM_GETCURSEL, 0, 0), 0);
    // OK asks the same question before applying, so the same answer keeps the whole sheet open.
    Click(sheet, IDOK);
    EXPECT_NE(CurrentPage(sheet), 0u);
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, AnApplyAnsweredInvalidNoChangePageKeepsTheSheetOpen) {
    config.answers[PSN_APPLY] = PSNRET_INVALID_NOCHANGEPAGE;
    const HWND sheet = OpenModeless();
    SendMessageA(sheet, PSM_CHANGED, CurrentPage(sheet), 0);
    Click(sheet, IDOK);
    EXPECT_NE(CurrentPage(sheet), 0u);
    // The change has not been applied, so Apply must stay available.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    // Without an entry the answer is 0 again, which is PSNRET_NOERROR, and the next apply
    // succeeds.
    config.answers.erase(PSN_APPLY);
    Click(sheet, ID_APPLY_NOW);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    EXPECT_EQ(heard.back(), "config setactive");
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, AModalSheetSwitchesTabsByCtrlPageDownAndAnswersItsEnd) {
    // A modal sheet returns only when it has ended, so its input has to be on the clock
    // beforehand. The first press has Ctrl and turns the page; the second is a bare Page Down, for
    // which the list below has no notice; Escape then cancels.
    clock.After(1000, [&] { input.PressKey(VK_NEXT, false, true); });
    clock.After(2000, [&] { input.PressKey(VK_NEXT); });
    clock.After(3000, [&] { input.PressKey(VK_ESCAPE); });
    const PROPSHEETHEADERA header = Header(0);
    EXPECT_EQ(PropertySheetA(&header), 0);
    // Only the active page is asked whether the cancel may go on, but both pages are reset, since
    // both had been made by then.
    EXPECT_THAT(heard, ElementsAre("config setactive", "config killactive", "wep setactive",
                                   "wep querycancel", "config reset", "wep reset"));
}

TEST_F(PropertySheetTest, TheInitializedCallbackHearsTheSheetAndSetCurSelMovesThePage) {
    std::vector<std::pair<HWND, UINT>> seen;
    sheet_callbacks_seen = &seen;
    PROPSHEETHEADERA header = Header(PSH_MODELESS | PSH_USECALLBACK);
    header.pfnCallback = [](HWND hwnd, UINT message, LPARAM) {
        sheet_callbacks_seen->push_back({hwnd, message});
        return 0;
    };
    const auto sheet = static_cast<HWND>(PropertySheetA(&header));
    sheet_callbacks_seen = nullptr;
    ASSERT_EQ(seen.size(), 2u);
    // The first call comes before the window exists, hence the zero handle; the second brings the
    // same handle that PropertySheetA returns.
    EXPECT_EQ(seen[0], std::make_pair(HWND{0}, PSCB_PRECREATE));
    EXPECT_EQ(seen[1], std::make_pair(sheet, PSCB_INITIALIZED));
    // Selects by index, and the page is active when the message returns, so no pumping is needed.
    EXPECT_EQ(SendMessageA(sheet, PSM_SETCURSEL, 1, 0), TRUE);
    EXPECT_EQ(heard.back(), "wep setactive");
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, AWizardShowsHeaderTitlesAndFollowsThePagesAnswers) {
    pages = {Page(hvxwres::IDD_CONFIG_PAGE, config), Page(hvxwres::IDD_WEP_PAGE, wep)};
    pages[0].dwFlags |= PSP_USEHEADERTITLE;
    pages[0].pszHeaderTitle = "Station settings";
    pages[1].dwFlags |= PSP_USEHEADERTITLE;
    pages[1].pszHeaderTitle = "Encryption";
    // A first-layout record carries no header titles, whatever follows it in memory.
    pages[1].dwSize = PROPSHEETPAGEA_V1_SIZE;
    PROPSHEETHEADERA header{};
    header.dwSize = PROPSHEETHEADERA_V2_SIZE;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_WIZARD97 | PSH_HEADER;
    header.nPages = 2;
    header.ppsp = pages.data();
    const auto sheet = static_cast<HWND>(PropertySheetA(&header));
    ASSERT_NE(sheet, 0u);
    // A wizard has no tab control; its pages are turned by the buttons alone.
    EXPECT_EQ(GetDlgItem(sheet, ID_PROPSHEET_TAB), 0u);
    char title[64];
    GetDlgItemTextA(sheet, ID_WIZARD_HEADER_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "Station settings");

    // An answer of -1 to PSN_WIZNEXT keeps the wizard on the page.
    config.answers[PSN_WIZNEXT] = -1;
    Click(sheet, ID_WIZNEXT);
    EXPECT_THAT(heard, ElementsAre("config setactive", "config wiznext"));
    // Any other nonzero answer names the page to go to by its template number. Here that is the
    // following page.
    config.answers[PSN_WIZNEXT] = hvxwres::IDD_WEP_PAGE;
    Click(sheet, ID_WIZNEXT);
    EXPECT_EQ(heard.back(), "wep setactive");
    GetDlgItemTextA(sheet, ID_WIZARD_HEADER_TITLE, title, sizeof title);
    // The second record states the first layout's size, so its title is not read, and the first
    // page's title must not be left standing.
    EXPECT_STREQ(title, "");

    // Finish takes the place of Next, so the two are not shown together.
    SendMessageA(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(sheet, ID_WIZFINISH)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, ID_WIZNEXT)));
    Click(sheet, ID_WIZFINISH);
    EXPECT_EQ(heard.back(), "wep wizfinish");
    EXPECT_EQ(CurrentPage(sheet), 0u);
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, AnIndirectTemplateNeedsNoModule) {
    // Takes a template out of the module merely to have a valid one in memory; the page is then
    // given its address instead of a module and a number.
    const auto* own = static_cast<const DialogTemplate*>(LockResource(
        LoadResource(resources, FindResourceA(resources, MAKEINTRESOURCEA(hvxwres::IDD_LINK_PAGE),
                                              MAKEINTRESOURCEA(RT_DIALOG)))));
    ASSERT_NE(own, nullptr);
    PROPSHEETPAGEA page = Page(0, config);
    page.hInstance = 0;
    page.dwFlags |= PSP_DLGINDIRECT;
    page.pResource = own;
    PROPSHEETHEADERA header{};
    // The shorter first layout of the header must be accepted too.
    header.dwSize = PROPSHEETHEADERA_V1_SIZE;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
    header.nPages = 1;
    header.ppsp = &page;
    const auto sheet = static_cast<HWND>(PropertySheetA(&header));
    ASSERT_NE(sheet, 0u);
    // Finding a control of that template on the page shows that the page was really built from the
    // memory given.
    EXPECT_NE(GetDlgItem(CurrentPage(sheet), hvxwres::IDC_RESCAN), 0u);
    DestroyWindow(sheet);
}

// The numbers as the common controls' public documentation gives them.
TEST(PropertySheetNumbers, AreThePublishedOnes) {
    // Notice codes count down from -200 and are compared as unsigned, the type in which a notice
    // header carries them.
    EXPECT_EQ(PSN_SETACTIVE, static_cast<UINT>(-200));
    EXPECT_EQ(PSN_KILLACTIVE, static_cast<UINT>(-201));
    EXPECT_EQ(PSN_APPLY, static_cast<UINT>(-202));
    EXPECT_EQ(PSN_RESET, static_cast<UINT>(-203));
    EXPECT_EQ(PSN_HELP, static_cast<UINT>(-205));
    EXPECT_EQ(PSN_WIZBACK, static_cast<UINT>(-206));
    EXPECT_EQ(PSN_WIZNEXT, static_cast<UINT>(-207));
    EXPECT_EQ(PSN_WIZFINISH, static_cast<UINT>(-208));
    EXPECT_EQ(PSN_QUERYCANCEL, static_cast<UINT>(-209));
    // Sheet messages count up from WM_USER: 0x0465 is 0x0400 plus 101.
    EXPECT_EQ(PSM_SETCURSEL, 0x0465u);
    EXPECT_EQ(PSM_ADDPAGE, 0x0467u);
    EXPECT_EQ(PSM_CHANGED, 0x0468u);
    EXPECT_EQ(PSM_UNCHANGED, 0x046Du);
    EXPECT_EQ(PSM_SETWIZBUTTONS, 0x0470u);
    EXPECT_EQ(PSM_PRESSBUTTON, 0x0471u);
    EXPECT_EQ(PSM_GETTABCONTROL, 0x0474u);
    EXPECT_EQ(PSM_ISDIALOGMESSAGE, 0x0475u);
    EXPECT_EQ(PSM_GETCURRENTPAGEHWND, 0x0476u);
    EXPECT_EQ(PSP_DLGINDIRECT, 0x0001u);
    EXPECT_EQ(PSP_USETITLE, 0x0008u);
    EXPECT_EQ(PSP_HASHELP, 0x0020u);
    EXPECT_EQ(PSP_USECALLBACK, 0x0080u);
    EXPECT_EQ(PSP_USEHEADERTITLE, 0x1000u);
    // The PSH_ flags belong to the header and the PSP_ flags to a page, and their values overlap:
    // 0x0080 is PSP_USECALLBACK on a page but PSH_NOAPPLYNOW on a header.
    EXPECT_EQ(PSH_PROPSHEETPAGE, 0x0008u);
    EXPECT_EQ(PSH_WIZARD, 0x0020u);
    EXPECT_EQ(PSH_NOAPPLYNOW, 0x0080u);
    EXPECT_EQ(PSH_USECALLBACK, 0x0100u);
    EXPECT_EQ(PSH_HASHELP, 0x0200u);
    EXPECT_EQ(PSH_MODELESS, 0x0400u);
    EXPECT_EQ(PSH_HEADER, 0x00080000u);
    EXPECT_EQ(PSH_WIZARD97, 0x01000000u);
    EXPECT_EQ(PSPCB_RELEASE, 1u);
    EXPECT_EQ(PSPCB_CREATE, 2u);
    EXPECT_EQ(PSCB_INITIALIZED, 1u);
    EXPECT_EQ(PSNRET_INVALID_NOCHANGEPAGE, 2);
    EXPECT_EQ(PSBTN_CANCEL, 5u);
    EXPECT_EQ(ID_APPLY_NOW, 0x3021);
    EXPECT_EQ(ID_PROPSHEET_TAB, 0x3020);
}

}  // namespace
}  // namespace hvw::win32
