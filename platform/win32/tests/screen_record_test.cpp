// The screen record keeps what a picture of a window needs as it was when shown: the window's
// styles, client area, layout units and menu bar, and each control's class, place, text and
// state, after the window has changed and gone.

#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "win32/menu_api.h"
#include "win32/message_box_api.h"
#include "win32/picture_api.h"
#include "win32/resource_script.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using testing::DesktopTest;
using testing::DialogScript;
using testing::ScriptedDialogProcedure;

// WS_VISIBLE is left out so that the dialog stays hidden until the test has filled it and calls
// ShowWindow.
constexpr DWORD kDialogStyle = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Holds one control of each kind whose state the test reads back. The ids 101 to 108 are used
// again by Fill and by the checks.
DialogTemplate Settings() {
    DialogTemplate dialog = Dialog(10, 10, 200, 150);
    dialog.style = kDialogStyle;
    dialog.font = DialogFont{8, "MS Sans Serif"};
    dialog.caption = "Settings";
    dialog.items = {
        AutoCheckBox("&Force", 101, 5, 5, 60, 10),
        EditText(102, 5, 20, 60, 12, ES_PASSWORD),
        ComboBox(103, 80, 5, 60, 60, CBS_DROPDOWNLIST).Entries({"1 Mbit/s", "2 Mbit/s"}),
        ListBox(104, 80, 25, 60, 30).Entries({"a", "b", "c"}),
        Control("", 105, PROGRESS_CLASS, WS_BORDER, 5, 60, 100, 10),
        Control("", 106, WC_LISTVIEW, LVS_REPORT, 5, 75, 140, 40),
        Control("", 107, WC_TABCONTROL, 0, 150, 5, 45, 20),
        Item(NameOrOrdinal(kStaticClassAtom), NameOrOrdinal(std::string()), 108,
             kItemBaseStyle | SS_ICON, 150, 30, 20, 20),
    };
    return dialog;
}

// Moves the controls away from their initial state with the ordinary window messages. It has to
// run before the dialog is shown, since the record holds what was there at that moment.
void Fill(HWND dialog) {
    CheckDlgButton(dialog, 101, BST_CHECKED);
    SetDlgItemTextA(dialog, 102, "secret");
    // Indexes count from zero, so this picks "2 Mbit/s".
    SendDlgItemMessageA(dialog, 103, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(dialog, 104, LB_SETCURSEL, 2, 0);
    // The limits differ from the control's default of 0 to 100, so finding 10 and 60 in the record
    // shows that they were read from the control.
    SendDlgItemMessageA(dialog, 105, PBM_SETRANGE32, 10, 60);
    SendDlgItemMessageA(dialog, 105, PBM_SETPOS, 35, 0);
    char title[] = "Station";
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, LVCFMT_LEFT, 90, title, 0, 0};
    SendDlgItemMessageA(dialog, 106, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    // The structure wants a pointer to writable characters, but an insertion only reads them,
    // hence the casts.
    for (char* text : {const_cast<char*>("one"), const_cast<char*>("two")}) {
        // Index 9 is past the end, which makes the list append. "one" becomes row 0 and "two" row
        // 1.
        LVITEMA item{LVIF_TEXT, 9, 0, 0, 0, text, 0, 0, 0};
        SendDlgItemMessageA(dialog, 106, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    // The row number travels in the message's WPARAM, not in this structure. The state mask names
    // the bit to change and the state gives its new value.
    LVITEMA selected{LVIF_STATE, 0, 0, LVIS_SELECTED, LVIS_SELECTED, nullptr, 0, 0, 0};
    SendDlgItemMessageA(dialog, 106, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    for (char* text : {const_cast<char*>("Link"), const_cast<char*>("About")}) {
        TCITEMA tab{TCIF_TEXT, 0, 0, text, 0, 0, 0};
        // Index 5 is past the end as well, so "Link" becomes tab 0 and "About" tab 1.
        SendDlgItemMessageA(dialog, 107, TCM_INSERTITEMA, 5, reinterpret_cast<LPARAM>(&tab));
    }
    SendDlgItemMessageA(dialog, 107, TCM_SETCURSEL, 1, 0);
    SendDlgItemMessageA(dialog, 108, STM_SETICON, LoadIconA(0, MAKEINTRESOURCEA(IDI_HAND)), 0);
    // The separator has no text and is expected to be absent from the recorded menu bar, which
    // lists only "&File" and "&Help".
    const HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    AppendMenuA(bar, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(bar, MF_STRING, 2, "&Help");
    // From here on the window owns the menu and destroys it along with itself, so the test does
    // not free it.
    SetMenu(dialog, bar);
}

class ScreenRecordTest : public DesktopTest, public ::testing::Test {};

TEST_F(ScreenRecordTest, ADialogIsKeptAsShownAfterItChangesAndGoes) {
    const DialogTemplate dialog_template = Settings();
    DialogScript script;
    // TRUE for WM_INITDIALOG leaves the initial focus to the dialog manager, and FALSE leaves the
    // other messages to its default handling.
    script.on = [](HWND, UINT message, WPARAM, LPARAM) -> LONG_PTR {
        return message == WM_INITDIALOG ? TRUE : FALSE;
    };
    const HWND dialog = CreateDialogIndirectParamA(0, &dialog_template, 0, ScriptedDialogProcedure,
                                                   reinterpret_cast<LPARAM>(&script));
    Fill(dialog);
    // This is the moment the record must keep. The changes after it use other values, such as
    // position 50 in place of 35, so a record that followed the live controls would fail.
    ShowWindow(dialog, SW_SHOW);
    CheckDlgButton(dialog, 101, BST_UNCHECKED);
    SendDlgItemMessageA(dialog, 103, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(dialog, 105, PBM_SETPOS, 50, 0);
    // With the window gone, the checks below can only be met from data the record holds itself.
    DestroyWindow(dialog);

    // Calling front on an empty list is undefined, so the test must stop here if nothing was
    // recorded.
    ASSERT_FALSE(desktop.Screen().Entries().empty());
    const WindowView& view = desktop.Screen().Entries().front().view;
    // Showing the window sets WS_VISIBLE, which the template did not have, so that bit is left out
    // of the comparison.
    EXPECT_EQ(view.style & ~WS_VISIBLE, kDialogStyle);
    // 200 by 150 units in the 8-point font's base units of 6 by 13 pixels.
    EXPECT_EQ(view.base_x, 6);
    EXPECT_EQ(view.base_y, 13);
    // 200 units times 6 / 4 are 300 pixels. In height 150 times 13 / 8 is 243.75, and the fraction
    // is dropped.
    EXPECT_EQ(view.client_width, 300);
    EXPECT_EQ(view.client_height, 243);
    ASSERT_TRUE(view.dialog_units);
    EXPECT_EQ(view.dialog_units->right - view.dialog_units->left, 200);
    EXPECT_EQ(view.menu_bar, (std::vector<std::string>{"&File", "&Help"}));

    const ControlView* check = view.Control(101);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->class_name, "Button");
    EXPECT_EQ(check->style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
    EXPECT_EQ(check->text, "&Force");
    EXPECT_EQ(check->check, static_cast<UINT>(BST_CHECKED));
    ASSERT_TRUE(check->dialog_units);
    // The left edge at 5 plus the width of 60. In pixels that is 97.5, cut to 97.
    EXPECT_EQ(check->dialog_units->right, 65);
    EXPECT_EQ(check->rect.right, 97);  // 65 units of 6 / 4 pixels
    // A password field is recorded as it looks, with one star for each of the six letters of
    // "secret".
    EXPECT_EQ(view.Control(102)->text, "******");
    EXPECT_EQ(view.Control(103)->items, (std::vector<std::string>{"1 Mbit/s", "2 Mbit/s"}));
    EXPECT_EQ(view.Control(103)->selection, 1);
    // The text of a drop-down list is that of its selected entry.
    EXPECT_EQ(view.Control(103)->text, "2 Mbit/s");
    EXPECT_EQ(view.Control(104)->selection, 2);
    EXPECT_EQ(view.Control(105)->position, 35);
    EXPECT_EQ(view.Control(105)->range_low, 10);
    EXPECT_EQ(view.Control(105)->range_high, 60);
    const ControlView* list = view.Control(106);
    ASSERT_EQ(list->columns.size(), 1u);
    EXPECT_EQ(list->columns[0].title, "Station");
    EXPECT_EQ(list->columns[0].width, 90);
    ASSERT_EQ(list->rows.size(), 2u);
    EXPECT_EQ(list->rows[1], (std::vector<std::string>{"two"}));
    EXPECT_EQ(list->selection, 1);
    EXPECT_EQ(view.Control(107)->items, (std::vector<std::string>{"Link", "About"}));
    EXPECT_EQ(view.Control(107)->selection, 1);
    const ControlView* icon = view.Control(108);
    ASSERT_TRUE(icon->icon);
    EXPECT_EQ(icon->icon->width, 32);
    EXPECT_EQ(icon->icon->rows[16][5], 'R');  // the error icon's red disc
    // The text rendering reads as before.
    EXPECT_EQ(check->reading, "[x] &Force");
}

TEST_F(ScreenRecordTest, EachSystemIconHasAPictureOfItsOwn) {
    std::vector<std::vector<std::string>> seen;
    for (const WORD id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        const LoadedPicture* icon = desktop.Pictures().Find(LoadIconA(0, MAKEINTRESOURCEA(id)));
        ASSERT_NE(icon, nullptr) << id;
        ASSERT_TRUE(icon->image) << id;
        EXPECT_EQ(icon->image->width, 32) << id;
        EXPECT_EQ(icon->image->rows.size(), 32u) << id;
        // Each picture is compared with all those before it, so the five icons are checked in all
        // ten pairs.
        for (const auto& other : seen) {
            EXPECT_NE(other, icon->image->rows) << id;
        }
        seen.push_back(icon->image->rows);
    }
}

TEST_F(ScreenRecordTest, AMessageBoxsWindowKeepsItsIconTextAndButtons) {
    // The box is modal and returns only once it is answered, so the answer has to be queued before
    // the call.
    user.Screen().QueueAnswer(IDNO);
    MessageBoxA(0, "Replace the firmware?", "Romsmith", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    const std::vector<WindowView> shown = desktop.Screen().Shown();
    ASSERT_EQ(shown.size(), 1u);
    const WindowView& box = shown[0];
    EXPECT_EQ(box.kind, "message box");
    EXPECT_EQ(box.title, "Romsmith");
    // A message box is not built from a dialog template, so there are no units to record.
    EXPECT_FALSE(box.dialog_units);
    EXPECT_TRUE(box.style & WS_CAPTION);
    int icons = 0;
    std::vector<std::pair<int, DWORD>> buttons;
    for (const ControlView& control : box.controls) {
        // The icon is recognised by its picture before the class is looked at. What is neither
        // icon nor button has to be the message text.
        if (control.icon) {
            ++icons;
        } else if (control.class_name == "Button") {
            buttons.emplace_back(control.id, control.style & BS_TYPEMASK);
        } else {
            EXPECT_EQ(control.text, "Replace the firmware?");
        }
    }
    EXPECT_EQ(icons, 1);
    // MB_DEFBUTTON2 makes the second button the default, so No has the default style and Yes the
    // plain one. The vector also fixes their order.
    EXPECT_EQ(buttons, (std::vector<std::pair<int, DWORD>>{{IDYES, BS_PUSHBUTTON},
                                                           {IDNO, BS_DEFPUSHBUTTON}}));
}

}  // namespace
}  // namespace hvw::win32
