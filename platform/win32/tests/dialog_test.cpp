// Dialogs from templates: modal runs inside modal runs, the dialog manager's keys and default
// button, the item helpers, dialog units and what the screen record saw.

#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "win32/resource_script.h"
#include "win32/ui_thread.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using testing::DesktopTest;
using testing::DialogScript;
using testing::ScriptedDialogProcedure;

// Item order is tab order here: edit 100, then OK, then Cancel, with whatever a test appends
// coming after Cancel. The style leaves WS_VISIBLE out, so a test that creates the dialog
// modelessly and needs it shown has to add it.
DialogTemplate OkCancel(const std::string& caption) {
    DialogTemplate dialog = Dialog(0, 0, 120, 60);
    dialog.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.caption = caption;
    // The font sets the size of a dialog unit, so the pixel figures in
    // DialogUnitsFollowTheTemplatesFont depend on this face and size.
    dialog.font = DialogFont{8, "MS Sans Serif"};
    dialog.items = {LText("Name:", IDC_STATIC, 5, 5, 30, 8), EditText(100, 40, 4, 70, 12),
                    DefPushButton("OK", IDOK, 5, 40, 50, 14),
                    PushButton("Cancel", IDCANCEL, 65, 40, 50, 14)};
    return dialog;
}

// Hands the script's address over as the init parameter and blocks until the procedure calls
// EndDialog, whose result it returns. The script can therefore be a local of the caller. With an
// owner of 0 there is no window to disable during the run.
LONG_PTR RunModal(const DialogTemplate& dialog, DialogScript& script, HWND owner = 0) {
    return DialogBoxIndirectParamA(0, &dialog, owner, ScriptedDialogProcedure,
                                   reinterpret_cast<LPARAM>(&script));
}

class DialogTest : public DesktopTest, public ::testing::Test {};

// The inner dialog ends with 41 and the outer adds 1 before ending itself, so 42 shows that the
// result passed through both modal loops.
TEST_F(DialogTest, AModalDialogInsideAModalDialogReturnsItsResultToTheOuter) {
    const DialogTemplate outer_template = OkCancel("Outer");
    const DialogTemplate inner_template = OkCancel("Inner");
    // Starts as true so that the check below fails if the inner WM_INITDIALOG never runs.
    bool outer_enabled_during_inner = true;
    DialogScript inner;
    DialogScript outer;
    inner.on = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> LONG_PTR {
        if (message == WM_INITDIALOG) {
            outer_enabled_during_inner = IsWindowEnabled(FindWindowA(nullptr, "Outer"));
            // Posted rather than done here: the message waits for the modal loop, and by then
            // WM_INITDIALOG has returned and the focus is on the edit. Keys sent from this branch
            // would come before that.
            PostMessageA(hwnd, WM_APP, 0, 0);
            return TRUE;
        }
        if (message == WM_APP) {
            input.Type("x");
            // Enter is not handled by the script. The dialog manager turns it into a press of the
            // default button, which comes back as WM_COMMAND with IDOK.
            input.PressKey(VK_RETURN);
            return TRUE;
        }
        // The low word is the control id and the high word the notice code. Edit 100 sends
        // WM_COMMAND too, so the id has to be tested.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            EndDialog(hwnd, 41);
            return TRUE;
        }
        return FALSE;
    };
    outer.on = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> LONG_PTR {
        if (message == WM_INITDIALOG) {
            PostMessageA(hwnd, WM_APP, 0, 0);
            return TRUE;
        }
        if (message == WM_APP) {
            // The nested run happens inside the outer procedure's own call, which stays on the
            // stack until the inner dialog has ended. Passing hwnd as the owner is what gets the
            // outer dialog disabled meanwhile.
            EndDialog(hwnd, RunModal(inner_template, inner, hwnd) + 1);
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(RunModal(outer_template, outer), 42);
    EXPECT_FALSE(outer_enabled_during_inner);
    EXPECT_TRUE(desktop.TopLevelWindows().empty());
    // The inner dialog's typed text reached its edit, which had the focus first.
    ASSERT_EQ(desktop.Screen().Entries().size(), 4u);
    // A dialog leaves one entry when it appears and one when it closes. The inner one closes
    // before the outer, so its closing entry is the third of four.
    EXPECT_EQ(desktop.Screen().Entries()[2].view.title, "Inner");
    EXPECT_EQ(desktop.Screen().Entries()[2].event, ScreenEvent::kClosed);
    // The closing entry still carries the controls' last contents, so the text can be read
    // although the window is gone.
    EXPECT_EQ(desktop.Screen().Entries()[2].view.Control(100)->reading, "x");
}

TEST_F(DialogTest, EscapeAndTheSystemMenusCloseAnswerCancel) {
    const DialogTemplate dialog = OkCancel("Keys");
    // Both ways out must reach the same WM_COMMAND branch, so one script serves both rounds and
    // the trigger alone differs.
    for (const bool by_menu : {false, true}) {
        DialogScript script;
        script.on = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> LONG_PTR {
            if (message == WM_INITDIALOG) {
                PostMessageA(hwnd, WM_APP, 0, 0);
                return TRUE;
            }
            if (message == WM_APP) {
                if (by_menu) {
                    input.ChooseSystemCommand(hwnd, SC_CLOSE);
                } else {
                    input.PressKey(VK_ESCAPE);
                }
                return TRUE;
            }
            // Escape gets here through the dialog manager's key handling, SC_CLOSE through
            // WM_CLOSE and the default dialog handling. Neither ends the dialog by itself: without
            // EndDialog the modal loop would go on.
            if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
                EndDialog(hwnd, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        };
        EXPECT_EQ(RunModal(dialog, script), IDCANCEL) << (by_menu ? "menu" : "escape");
    }
}

TEST_F(DialogTest, TabWalksTheEnabledTabStopsAndEnterPressesTheDefaultButton) {
    DialogTemplate dialog = OkCancel("Tabs");
    // A modal run shows its dialog whatever the style says, but CreateDialogIndirectParamA shows
    // it just when WS_VISIBLE is set.
    dialog.style |= WS_VISIBLE;
    // Appended after Cancel, so the full tab order is 100, OK, Cancel, 101, 102, whatever the
    // positions on the dialog are.
    dialog.items.push_back(EditText(101, 40, 20, 70, 12));
    dialog.items.push_back(EditText(102, 40, 30, 70, 12));
    DialogScript script;
    const HWND hwnd = CreateDialogIndirectParamA(0, &dialog, 0, ScriptedDialogProcedure,
                                                 reinterpret_cast<LPARAM>(&script));
    ASSERT_TRUE(hwnd);
    EnableWindow(GetDlgItem(hwnd, IDCANCEL), FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, 100));
    // A modeless dialog has no loop of its own, so this one drains the queue after the key.
    // IsDialogMessageA goes first because Tab and Enter get their meaning there; what it declines
    // is dispatched as usual. The result is the id of the control that then has the focus.
    const auto press = [&](int key, bool shift = false) {
        input.PressKey(key, shift);
        MSG message;
        while (PeekMessageA(&message, 0, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageA(hwnd, &message)) {
                DispatchMessageA(&message);
            }
        }
        return GetDlgCtrlID(GetFocus());
    };
    EXPECT_EQ(press(VK_TAB), IDOK);
    EXPECT_EQ(press(VK_TAB), 101);  // past the disabled Cancel
    EXPECT_EQ(press(VK_TAB), 102);
    EXPECT_EQ(press(VK_TAB), 100);
    // Shift+Tab goes backwards and wraps: the focus was on 100, the first stop, so it lands on
    // 102, the last.
    EXPECT_EQ(press(VK_TAB, true), 102);
    // Enter in an edit presses the default button; DM_SETDEFID moves the default.
    press(VK_RETURN);
    SendMessageA(hwnd, DM_SETDEFID, IDCANCEL, 0);
    // The high word of the answer holds a flag saying that a default exists, so the id has to be
    // cut out with LOWORD.
    EXPECT_EQ(LOWORD(SendMessageA(hwnd, DM_GETDEFID, 0, 0)), IDCANCEL);
    // Moving the default also restyles the buttons: OK must drop from default push button to plain
    // push button.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(hwnd, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    // A disabled default button is not pressed by Enter, so Cancel has to be enabled again first.
    EnableWindow(GetDlgItem(hwnd, IDCANCEL), TRUE);
    press(VK_RETURN);
    // Walking through the edits left focus notices between the clicks. They are dropped so that
    // the list compares the two button presses alone.
    std::erase_if(script.notices, [](const auto& notice) {
        return notice.second == EN_SETFOCUS || notice.second == EN_KILLFOCUS;
    });
    // The script has no function that answers IDOK, so the dialog stays open after the first Enter
    // and can take the second.
    EXPECT_EQ(script.notices,
              (std::vector<std::pair<int, UINT>>{{IDOK, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
    // The window holds a pointer to the local script, so it has to go before the test returns.
    DestroyWindow(hwnd);
}

TEST_F(DialogTest, ItemHelpersReadAndWriteTheControls) {
    DialogTemplate dialog = OkCancel("Items");
    // WS_GROUP starts the radio group here, and button 111, without the style, belongs to the same
    // group. That is why a click on one clears the other.
    dialog.items.push_back(AutoRadioButton("One", 110, 5, 20, 40, 10, WS_GROUP));
    dialog.items.push_back(AutoRadioButton("Two", 111, 5, 30, 40, 10));
    dialog.items.push_back(AutoCheckBox("Force", 112, 60, 20, 40, 10));
    DialogScript script;
    const HWND hwnd = CreateDialogIndirectParamA(0, &dialog, 0, ScriptedDialogProcedure,
                                                 reinterpret_cast<LPARAM>(&script));
    BOOL translated = TRUE;
    // Trailing junk spoils the whole number: the answer is 0 with translated FALSE, not 12.
    SetDlgItemTextA(hwnd, 100, " 12x");
    EXPECT_EQ(GetDlgItemInt(hwnd, 100, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
    // The cast carries the bits of -5 through the unsigned parameter, and the TRUE makes them be
    // written with a minus sign.
    SetDlgItemInt(hwnd, 100, static_cast<UINT>(-5), TRUE);
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(hwnd, 100, &translated, TRUE)), -5);
    EXPECT_TRUE(translated);
    // Exactly enough for "-5" and its terminator; the returned length of 2 leaves the terminator
    // out.
    char text[3];
    EXPECT_EQ(GetDlgItemTextA(hwnd, 100, text, sizeof text), 2u);
    EXPECT_STREQ(text, "-5");
    CheckRadioButton(hwnd, 110, 111, 111);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, 110), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, 111), BST_CHECKED);
    // No code in the script moves the check mark. The auto radio button checks itself and clears
    // 111 once the click's messages are pumped.
    input.Click(GetDlgItem(hwnd, 110));
    PumpQueued();
    EXPECT_EQ(IsDlgButtonChecked(hwnd, 110), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, 111), BST_UNCHECKED);
    CheckDlgButton(hwnd, 112, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, 112), BST_CHECKED);
    DestroyWindow(hwnd);
}

TEST_F(DialogTest, DialogUnitsFollowTheTemplatesFont) {
    DialogTemplate dialog = OkCancel("Units");
    DialogScript script;
    const HWND hwnd = CreateDialogIndirectParamA(0, &dialog, 0, ScriptedDialogProcedure,
                                                 reinterpret_cast<LPARAM>(&script));
    // Four horizontal units make one average character width and eight vertical ones a character
    // height. With 6 by 13 pixels, 4 * 6 / 4 is 6 and 32 * 13 / 8 is 52.
    RECT rect{0, 0, 4, 32};
    ASSERT_TRUE(MapDialogRect(hwnd, &rect));
    EXPECT_EQ(rect.right, 6);
    EXPECT_EQ(rect.bottom, 52);
    RECT button;
    GetWindowRect(GetDlgItem(hwnd, IDOK), &button);
    EXPECT_EQ(button.right - button.left, 75);  // 50 units
    DestroyWindow(hwnd);
}

TEST_F(DialogTest, TheScreenRecordReadsADialogInReadingOrder) {
    DialogTemplate dialog = OkCancel("Update Information");
    dialog.style |= WS_VISIBLE;
    dialog.items.push_back(AutoCheckBox("Verify", 112, 5, 25, 60, 10));
    dialog.items.push_back(ComboBox(104, 60, 25, 50, 40, CBS_DROPDOWNLIST).Entries({"a", "b"}));
    DialogScript script;
    // These changes are made during WM_INITDIALOG, before the dialog is shown, so they belong to
    // the first recorded view and add no entries.
    script.on = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> LONG_PTR {
        if (message == WM_INITDIALOG) {
            CheckDlgButton(hwnd, 112, BST_CHECKED);
            // The index counts from zero, so 1 selects "b".
            SendDlgItemMessageA(hwnd, 104, CB_SETCURSEL, 1, 0);
            EnableWindow(GetDlgItem(hwnd, IDCANCEL), FALSE);
        }
        return FALSE;
    };
    const HWND hwnd = CreateDialogIndirectParamA(0, &dialog, 0, ScriptedDialogProcedure,
                                                 reinterpret_cast<LPARAM>(&script));
    ASSERT_EQ(desktop.Screen().Entries().size(), 1u);
    // The order follows position, not the template: the edit at y 4 comes before the label at y 5,
    // and the check box and combo box at y 25 come before the buttons at y 40, though they were
    // appended last. On the same row the smaller x goes first.
    EXPECT_EQ(RenderView(desktop.Screen().Entries()[0].view),
              "dialog \"Update Information\" (owner)\n"
              "  edit 100:  (focus)\n"
              "  text: Name:\n"
              "  check box 112: [x] Verify\n"
              "  combo box 104: b {a, [b]}\n"
              "  button 1: OK\n"
              "  button 2: Cancel (disabled)\n");
    DestroyWindow(hwnd);
    EXPECT_EQ(desktop.Screen().Entries().back().event, ScreenEvent::kClosed);
}

// The tray's dialog runs modally yet hides at its first activation: nobody ever sees it.
TEST_F(DialogTest, ADialogThatHidesAsItIsActivatedNeverReachesTheScreen) {
    const DialogTemplate dialog = OkCancel("HVW2410A");
    DialogScript script;
    script.on = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> LONG_PTR {
        // The low word tells activation from deactivation. Without the test, losing the activation
        // by hiding would run this branch again.
        if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
            EnableWindow(hwnd, FALSE);
            ShowWindow(hwnd, SW_HIDE);
            // A hidden, disabled dialog gets no user input, so this posted message is what lets
            // the modal run end.
            PostMessageA(hwnd, WM_APP, 0, 0);
        }
        if (message == WM_APP) {
            EndDialog(hwnd, 1);
        }
        return FALSE;
    };
    EXPECT_EQ(RunModal(dialog, script), 1);
    // Not even the closing leaves an entry, since the dialog was never recorded as shown.
    EXPECT_TRUE(desktop.Screen().Entries().empty());
}

}  // namespace
}  // namespace hvw::win32
