// The controls answer their messages and tell their parents what the user did, as Windows does.

#include <gtest/gtest.h>

#include <cstring>

#include "dialog_test_support.h"
#include "win32/resource_script.h"
#include "win32/screen_view.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using testing::DesktopTest;
using testing::DialogScript;
using testing::ScriptedDialogProcedure;

// One dialog holding the controls the tests use, found by their ids 100 to 111. A new control
// needs a free id, as the tests look them up by number.
DialogTemplate Panel() {
    DialogTemplate dialog = Dialog(0, 0, 300, 200);
    dialog.style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE;
    dialog.font = DialogFont{8, "MS Sans Serif"};
    dialog.caption = "Panel";
    // The order matters. WS_GROUP on 102 starts the group that 103 belongs to, and the up-down 107
    // takes the control just before it, the edit 108, as its buddy.
    dialog.items = {
        EditText(100, 5, 5, 60, 12),
        AutoCheckBox("Force", 101, 5, 20, 60, 10),
        AutoRadioButton("Open", 102, 5, 32, 60, 10, WS_GROUP),
        AutoRadioButton("Shared", 103, 5, 44, 60, 10),
        ComboBox(104, 80, 5, 60, 60, CBS_DROPDOWNLIST)
            .Entries({"1 Mbit/s", "2 Mbit/s", "11 Mbit/s"}),
        ListBox(105, 80, 70, 60, 40).Entries({"adapter 0", "adapter 1"}),
        Control("", 106, WC_LISTVIEW, LVS_REPORT | WS_BORDER, 150, 5, 140, 80),
        EditText(108, 5, 60, 30, 12),
        Control("", 107, UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 35, 60, 10,
                12),
        Control("", 109, WC_TABCONTROL, WS_TABSTOP, 150, 100, 140, 20),
        ComboBox(110, 5, 90, 60, 60, CBS_DROPDOWN).Entries({"HVWNET"}),
        Control("", 111, PROGRESS_CLASS, PBS_SMOOTH, 5, 120, 100, 10),
    };
    return dialog;
}

// Adds what the dialog template doesn't carry: the list view's columns and row, the up-down's
// range and the tabs. The texts are arrays because the structures take a pointer to non-const
// characters.
void FillCommonControls(HWND dialog) {
    const HWND list_view = GetDlgItem(dialog, 106);
    char type[] = "Type / Version";
    char path[] = "File Path";
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, LVCFMT_LEFT, 90, type, 0, 0};
    SendMessageA(list_view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    column.pszText = path;
    column.cx = 250;
    SendMessageA(list_view, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    char station[] = "Station 1.4.2";
    // The 77 is the row's own value, which the list view test reads back.
    LVITEMA item{LVIF_TEXT | LVIF_PARAM, 0, 0, 0, 0, station, 0, 0, 77};
    SendMessageA(list_view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    char file[] = "C:\\fw\\station.hex";
    // Subitem 1 is the second column, so this fills "File Path" in the row just inserted.
    item = LVITEMA{LVIF_TEXT, 0, 1, 0, 0, file, 0, 0, 0};
    SendMessageA(list_view, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    // The upper limit is the low word and the lower limit the high word, so the range is 1 to 14.
    SendDlgItemMessageA(dialog, 107, UDM_SETRANGE, 0, MAKELPARAM(14, 1));
    char link[] = "Link";
    char about[] = "About";
    TCITEMA tab{TCIF_TEXT, 0, 0, link, 0, 0, 0};
    SendDlgItemMessageA(dialog, 109, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tab));
    tab.pszText = about;
    SendDlgItemMessageA(dialog, 109, TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&tab));
}

// One row of the table of user actions: act does it, id and notice name what the parent must hear,
// and then checks the state the control is left in. The text what appears only in a failure
// message.
struct UserAction {
    const char* what;
    std::function<void(OperatorInput&, HWND)> act;
    int id;
    UINT notice;
    std::function<void(HWND)> then;
};

class ControlsTest : public DesktopTest, public ::testing::Test {
  protected:
    // The dialog gets a pointer to the script, so the script must outlive the dialog; the tests
    // declare it first and destroy the window before it goes out of scope.
    HWND Open(DialogScript& script) {
        const DialogTemplate dialog = Panel();
        const HWND hwnd = CreateDialogIndirectParamA(0, &dialog, 0, ScriptedDialogProcedure,
                                                     reinterpret_cast<LPARAM>(&script));
        FillCommonControls(hwnd);
        // Notices raised while the dialog was made and filled are dropped, so a test sees only
        // those its own actions cause.
        script.notices.clear();
        return hwnd;
    }
    LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
    }
};

TEST_F(ControlsTest, UserActionsReachTheParentAsTheirNotices) {
    // Gives a lookup to be run later, because the table is built before any dialog exists and each
    // row gets a new one.
    const auto item = [](int id) { return [id](HWND dialog) { return GetDlgItem(dialog, id); }; };
    const UserAction actions[] = {
        {"type into an edit",
         [&](OperatorInput& in, HWND d) { in.Click(item(100)(d)), in.Type("k"); }, 100, EN_CHANGE,
         [&](HWND d) {
             char text[8];
             GetDlgItemTextA(d, 100, text, sizeof text);
             EXPECT_STREQ(text, "k");
         }},
        {"click a check box", [&](OperatorInput& in, HWND d) { in.Click(item(101)(d)); }, 101,
         BN_CLICKED, [](HWND d) { EXPECT_EQ(IsDlgButtonChecked(d, 101), BST_CHECKED); }},
        {"click a radio button", [&](OperatorInput& in, HWND d) { in.Click(item(103)(d)); }, 103,
         BN_CLICKED,
         [](HWND d) {
             EXPECT_EQ(IsDlgButtonChecked(d, 103), BST_CHECKED);
             EXPECT_EQ(IsDlgButtonChecked(d, 102), BST_UNCHECKED);
         }},
        {"pick from a drop-down list",
         [&](OperatorInput& in, HWND d) { in.PickComboItem(item(104)(d), 2); }, 104, CBN_SELCHANGE,
         [&](HWND d) {
             // Indexes start at 0, so 2 is the third entry, "11 Mbit/s".
             EXPECT_EQ(Send(d, 104, CB_GETCURSEL), 2);
             char text[16];
             GetDlgItemTextA(d, 104, text, sizeof text);
             EXPECT_STREQ(text, "11 Mbit/s");
         }},
        {"type into a drop-down's field",
         [&](OperatorInput& in, HWND d) { in.Click(item(110)(d)), in.Type("x"); }, 110,
         CBN_EDITCHANGE,
         [](HWND d) {
             char text[16];
             GetDlgItemTextA(d, 110, text, sizeof text);
             EXPECT_STREQ(text, "x");
         }},
        {"click a list box row",
         [&](OperatorInput& in, HWND d) { in.ClickListRow(item(105)(d), 1); }, 105, LBN_SELCHANGE,
         [&](HWND d) { EXPECT_EQ(Send(d, 105, LB_GETCURSEL), 1); }},
        {"right-click a list view row",
         [&](OperatorInput& in, HWND d) { in.ClickListViewRow(item(106)(d), 0, true); }, 106,
         NM_RCLICK,
         [&](HWND d) {
             // Searching from -1 includes the first row, so the answer 0 shows that a right click
             // also selects the row.
             EXPECT_EQ(Send(d, 106, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
         }},
        {"double-click a list view row",
         [&](OperatorInput& in, HWND d) {
             in.DoubleClickAt(item(106)(d), POINT{8, 28});
         },
         106, NM_DBLCLK, [](HWND) {}},
        {"click the up arrow",
         [&](OperatorInput& in, HWND d) { in.ClickUpDown(item(107)(d), true); }, 107, UDN_DELTAPOS,
         [](HWND d) {
             char text[8];
             GetDlgItemTextA(d, 108, text, sizeof text);
             // The up-down starts at 0, one step up makes 1, and UDS_SETBUDDYINT writes it into
             // the edit 108.
             EXPECT_STREQ(text, "1");
         }},
        {"click a tab", [&](OperatorInput& in, HWND d) { in.ClickTab(item(109)(d), 1); }, 109,
         TCN_SELCHANGE, [&](HWND d) { EXPECT_EQ(Send(d, 109, TCM_GETCURSEL), 1); }},
    };
    for (const UserAction& action : actions) {
        DialogScript script;
        // A new dialog for each action keeps one row's selection, focus and notices out of the
        // next.
        const HWND dialog = Open(script);
        action.act(input, dialog);
        // The input waits in the message queue until it is pumped, so the notices can be checked
        // only after this.
        PumpQueued();
        // Searched for, not compared with the whole list, because an action may raise other
        // notices too, such as those for focus.
        EXPECT_NE(std::find(script.notices.begin(), script.notices.end(),
                            std::pair<int, UINT>{action.id, action.notice}),
                  script.notices.end())
            << action.what << "; heard " << ::testing::PrintToString(script.notices);
        action.then(dialog);
        DestroyWindow(dialog);
    }
}

TEST_F(ControlsTest, ClicksOnADisabledControlOrInsideADisabledDialogGoNowhere) {
    DialogScript script;
    const HWND dialog = Open(script);
    EnableWindow(GetDlgItem(dialog, 101), FALSE);
    input.Click(GetDlgItem(dialog, 101));
    PumpQueued();
    EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_UNCHECKED);
    // The check box is enabled again so that the second half tests the disabled dialog alone,
    // through a control that is itself enabled.
    EnableWindow(GetDlgItem(dialog, 101), TRUE);
    EnableWindow(dialog, FALSE);
    input.Click(GetDlgItem(dialog, 103));
    PumpQueued();
    EXPECT_EQ(IsDlgButtonChecked(dialog, 103), BST_UNCHECKED);
    // Covers both clicks: a control that ignored the click but still told its parent would fail
    // here.
    EXPECT_TRUE(script.notices.empty()) << ::testing::PrintToString(script.notices);
    DestroyWindow(dialog);
}

TEST_F(ControlsTest, AnEditKeepsToItsLimitAndBeepsBeyondIt) {
    DialogScript script;
    const HWND dialog = Open(script);
    // The limit counts characters without the terminator, so a, b and c go in and d is refused
    // with the one beep expected below.
    Send(dialog, 100, EM_LIMITTEXT, 3);
    input.Click(GetDlgItem(dialog, 100));
    input.Type("abcd");
    PumpQueued();
    char text[8];
    GetDlgItemTextA(dialog, 100, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    ASSERT_EQ(user.Screen().Beeps().size(), 1u);
    EXPECT_EQ(user.Screen().Beeps()[0].type, 0xFFFFFFFFu);
    DWORD start = 0;
    DWORD end = 0;
    // From 0 to -1 selects the whole text, which EM_GETSEL then reports as 0 to 3, the end being
    // one past the last character.
    Send(dialog, 100, EM_SETSEL, 0, -1);
    Send(dialog, 100, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    Send(dialog, 100, EM_SETPASSWORDCHAR, '*');
    // So far the record holds only the entry for showing the dialog. Destroying it adds another
    // with the view at that moment, which is why the masked text is read after DestroyWindow.
    EXPECT_EQ(desktop.Screen().Entries().size(), 1u);
    DestroyWindow(dialog);
    EXPECT_EQ(desktop.Screen().Entries().back().view.Control(100)->reading, "***");
}

// A subclass that lets only hexadecimal digits and control characters through, as a hex-entry
// control does.
LRESULT HexOnly(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window's own user data holds the procedure that was replaced, so this function needs no
    // global and can serve several edits.
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWL_USERDATA));
    // The first comparison lets control characters through, without which Backspace, 8, would be
    // refused as no hexadecimal digit.
    if (message == WM_CHAR && wParam >= 0x20 && !std::isxdigit(static_cast<int>(wParam))) {
        MessageBeep(0xFFFFFFFF);
        // Returning without calling the original procedure is what keeps the character out of the
        // edit.
        return 0;
    }
    return CallWindowProcA(original, hwnd, message, wParam, lParam);
}

TEST_F(ControlsTest, ASubclassFiltersTheCharactersAnEditSees) {
    DialogScript script;
    const HWND dialog = Open(script);
    const HWND edit = GetDlgItem(dialog, 100);
    const LONG_PTR original =
        SetWindowLongPtrA(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&HexOnly));
    // Must be set before the edit gets its next message, because HexOnly calls on through this
    // value.
    SetWindowLongPtrA(edit, GWL_USERDATA, original);
    input.Click(edit);
    // 7, b and E go in; g, the space and z are refused with a beep each; the backspace then
    // removes the E. That leaves "7b" and three beeps.
    input.Type("7gbE z\b");
    PumpQueued();
    char text[8];
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "7b");
    EXPECT_EQ(user.Screen().Beeps().size(), 3u);
    DestroyWindow(dialog);
}

TEST_F(ControlsTest, ComboBoxAndListBoxAnswerTheirMessages) {
    DialogScript script;
    const HWND dialog = Open(script);
    const auto text = [](const char* value) { return reinterpret_cast<LPARAM>(value); };
    EXPECT_EQ(Send(dialog, 104, CB_GETCOUNT), 3);
    // The answer is the new entry's index. Inserting at 0 moves the others down, so "2 Mbit/s"
    // goes from index 1 to 2 for the calls below.
    EXPECT_EQ(Send(dialog, 104, CB_INSERTSTRING, 0, text("5.5 Mbit/s")), 0);
    // Starting at -1 searches from the first entry. The match ignores case but needs the whole
    // text, so "2 Mbit" below finds nothing.
    EXPECT_EQ(Send(dialog, 104, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text("2 MBIT/S")), 2);
    EXPECT_EQ(Send(dialog, 104, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text("2 Mbit")),
              CB_ERR);
    EXPECT_EQ(Send(dialog, 104, CB_SETITEMDATA, 2, 0x1234), CB_OKAY);
    EXPECT_EQ(Send(dialog, 104, CB_GETITEMDATA, 2), 0x1234);
    // With four entries, index 9 is out of range: the call fails and leaves nothing selected.
    EXPECT_EQ(Send(dialog, 104, CB_SETCURSEL, 9), CB_ERR);
    EXPECT_EQ(Send(dialog, 104, CB_GETCURSEL), CB_ERR);
    // The length leaves out the terminator: "5.5 Mbit/s" is 10 characters.
    EXPECT_EQ(Send(dialog, 104, CB_GETLBTEXTLEN, 0), 10);
    char item[16];
    // The message takes no buffer size, so the buffer must hold the entry and its NUL, here 9 + 1
    // of 16.
    Send(dialog, 104, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "11 Mbit/s");
    // A deletion answers how many entries are left, here 3 of 4.
    EXPECT_EQ(Send(dialog, 104, CB_DELETESTRING, 0), 3);
    Send(dialog, 104, CB_RESETCONTENT);
    EXPECT_EQ(Send(dialog, 104, CB_GETCOUNT), 0);
    // Unlike the exact search above, this one matches the start of an entry, again ignoring case.
    EXPECT_EQ(Send(dialog, 105, LB_FINDSTRING, static_cast<WPARAM>(-1), text("ADAPTER 1")), 1);
    EXPECT_EQ(Send(dialog, 105, LB_SETCURSEL, 0), 0);
    // The selected row is the one deleted. The answer is the count left, and the selection is
    // dropped, not passed to the row that takes its place.
    EXPECT_EQ(Send(dialog, 105, LB_DELETESTRING, 0), 1);
    EXPECT_EQ(Send(dialog, 105, LB_GETCURSEL), LB_ERR);
    // The script's own calls raise no notice: only a user's do.
    EXPECT_TRUE(script.notices.empty());
    DestroyWindow(dialog);
}

TEST_F(ControlsTest, AProgressBarStepsAndStartsOverPastItsEnd) {
    DialogScript script;
    const HWND dialog = Open(script);
    // The answer is the range before the call, so this also checks the default of 0 to 100.
    EXPECT_EQ(Send(dialog, 111, PBM_SETRANGE, 0, MAKELPARAM(0, 25)), MAKELRESULT(0, 100));
    Send(dialog, 111, PBM_SETSTEP, 10);
    Send(dialog, 111, PBM_STEPIT);
    // Each step answers the position before it: the second step moves from 10 to 20 and answers
    // 10.
    EXPECT_EQ(Send(dialog, 111, PBM_STEPIT), 10);
    EXPECT_EQ(Send(dialog, 111, PBM_GETPOS), 20);
    // 20 + 10 is 30, which is 5 past the end at 25, so the bar starts over at 5.
    Send(dialog, 111, PBM_STEPIT);
    EXPECT_EQ(Send(dialog, 111, PBM_GETPOS), 5);
    // Setting a position stops at the end where a step would start over: 99 becomes 25. The answer
    // is again the old position, 5.
    EXPECT_EQ(Send(dialog, 111, PBM_SETPOS, 99), 5);
    EXPECT_EQ(Send(dialog, 111, PBM_GETPOS), 25);
    DestroyWindow(dialog);
}

TEST_F(ControlsTest, AListViewReadsAsRowsUnderItsColumns) {
    DialogScript script;
    const HWND dialog = Open(script);
    // The click selects the row, which gives it the "> " mark in the reading below.
    input.ClickListViewRow(GetDlgItem(dialog, 106), 0);
    PumpQueued();
    const WindowView view = DescribeWindow(desktop, dialog);
    EXPECT_EQ(view.Control(106)->reading,
              "Type / Version | File Path\n> Station 1.4.2 | C:\\fw\\station.hex");
    EXPECT_EQ(view.Control(109)->reading, "[Link] | About");
    // Setting the range didn't move the position, so it still reads 0, below the lower limit of 1.
    EXPECT_EQ(view.Control(107)->reading, "0 in 1..14");
    // Only the row's value is asked for, so the text pointer can stay null.
    LVITEMA item{LVIF_PARAM, 0, 0, 0, 0, nullptr, 0, 0, 0};
    Send(dialog, 106, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.lParam, 77);
    EXPECT_EQ(Send(dialog, 106, LVM_GETSELECTEDCOUNT), 1);
    DestroyWindow(dialog);
}

// A tool tip over a control asks the dialog for its text and shows it once while the mouse stays.
TEST_F(ControlsTest, AToolTipAsksItsWindowForTheTextAndShowsIt) {
    DialogScript script;
    script.on = [](HWND, UINT message, WPARAM, LPARAM lParam) -> LONG_PTR {
        if (message == WM_NOTIFY) {
            // What WM_NOTIFY passes begins with the common header, so the code can be read through
            // this type before it is known to be a tool tip's notice. The other fields may be
            // touched only after the check.
            auto* notice = reinterpret_cast<TOOLTIPTEXTA*>(lParam);
            if (notice->hdr.code == TTN_NEEDTEXTA) {
                // The 51 characters and the NUL fit the structure's own buffer of 80.
                std::strcpy(notice->szText, "Write all blocks even if no changes need to be made");
                return TRUE;
            }
        }
        return FALSE;
    };
    const HWND dialog = Open(script);
    // The dialog is the owner, so destroying it takes the tool tip along, as the last check shows.
    const HWND tips =
        CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, dialog, 0, 0, nullptr);
    const HWND check = GetDlgItem(dialog, 101);
    // TTF_IDISHWND makes the id field a window handle, so the whole check box is the tool and no
    // rectangle is needed. The callback text makes the tool tip ask the dialog by TTN_NEEDTEXTA.
    TOOLINFOA tool{sizeof(TOOLINFOA),
                   TTF_IDISHWND,
                   dialog,
                   static_cast<UINT_PTR>(check),
                   {},
                   0,
                   LPSTR_TEXTCALLBACKA,
                   0};
    ASSERT_TRUE(SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
    const auto pump = [&] {
        MSG message;
        while (PeekMessageA(&message, 0, 0, 0, PM_REMOVE)) {
            // The tool doesn't ask for TTF_SUBCLASS, so the tool tip learns of the mouse only from
            // messages relayed to it here.
            SendMessageA(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
            DispatchMessageA(&message);
        }
    };
    input.Hover(check);
    // The second hover on the same control must not bring up a second tip; the list below expects
    // exactly one.
    input.Hover(check);
    pump();
    input.Hover(GetDlgItem(dialog, 100));
    pump();
    std::vector<std::string> tips_shown;
    for (const ScreenEntry& entry : desktop.Screen().Entries()) {
        if (entry.view.kind == "tool tip") {
            tips_shown.push_back(entry.view.title);
        }
    }
    EXPECT_EQ(tips_shown,
              std::vector<std::string>{"Write all blocks even if no changes need to be made"});
    DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(tips));
}

}  // namespace
}  // namespace hvw::win32
