// The operator at work: a script's actions reach a program of ours only while it waits for
// input, find its controls as a person would, and answer its message box and file dialog.

#include "win32/operator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.h"
#include "win32/dialog_api.h"
#include "win32/disk_file_api.h"
#include "win32/file_dialog_api.h"
#include "win32/message_box_api.h"
#include "win32/resource_script.h"
#include "win32/resource_styles.h"
#include "win32/screen_dump.h"
#include "win32/synch_api.h"
#include "win32/window_api.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

// The scripts below write these ids as #100 and #102, so a change here has to be made in them too.
constexpr int kPathField = 100;
constexpr int kBrowse = 101;
constexpr int kKinds = 102;

// "Ask": a path field with a Browse button that opens a file dialog, a list of kinds, and OK,
// which asks whether to keep the path before it closes.
LONG_PTR AskProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        // The order fixes the index LB_GETCURSEL gives later: Primary 0, Station 1, PDA 2. The
        // expected questions and the exit code depend on it.
        for (const char* kind : {"Primary", "Station", "PDA"}) {
            SendDlgItemMessageA(hwnd, kKinds, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
        }
        // TRUE leaves it to the dialog manager to set the first focus.
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    // Cleared because GetOpenFileNameA reads the buffer as the name to propose, as well as writing
    // the choice into it.
    char path[MAX_PATH] = {};
    switch (LOWORD(wParam)) {
        case kBrowse: {
            OPENFILENAMEA ofn{};
            ofn.lStructSize = sizeof ofn;
            ofn.hwndOwner = hwnd;
            ofn.lpstrFile = path;
            ofn.nMaxFile = sizeof path;
            // The file dialog itself turns down a name that does not exist and stays open, so this
            // procedure sees only a file that is there or a cancel.
            ofn.Flags = OFN_FILEMUSTEXIST;
            // After a cancel the path field keeps what it had.
            if (GetOpenFileNameA(&ofn)) {
                SetDlgItemTextA(hwnd, kPathField, path);
            }
            return TRUE;
        }
        case IDOK: {
            GetDlgItemTextA(hwnd, kPathField, path, sizeof path);
            const auto kind = SendDlgItemMessageA(hwnd, kKinds, LB_GETCURSEL, 0, 0);
            const std::string question =
                std::string("Keep ") + path + " as kind " + std::to_string(kind) + "?";
            // The box is modal, so the procedure stays inside this call until the operator
            // answers. Any answer but Yes leaves the dialog open, and OK can be pressed again.
            if (MessageBoxA(hwnd, question.c_str(), "Ask", MB_YESNO | MB_ICONQUESTION) == IDYES) {
                // The 1 added keeps the kinds apart from the 0 that Cancel returns: Primary ends
                // the dialog with 1, Station with 2 and PDA with 3.
                EndDialog(hwnd, 1 + kind);
            }
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(hwnd, 0);
            return TRUE;
    }
    return FALSE;
}

// OK is the default button, which is what lets a script press it with Enter. The ampersand in
// "&Browse..." marks the access key, and scripts find the button without writing it.
DialogTemplate AskTemplate() {
    DialogTemplate dialog = Dialog(0, 0, 200, 100);
    dialog.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    dialog.caption = "Ask";
    dialog.font = DialogFont{8, "MS Sans Serif"};
    dialog.items = {EditText(kPathField, 5, 5, 120, 12),
                    PushButton("&Browse...", kBrowse, 130, 5, 50, 14),
                    ListBox(kKinds, 5, 22, 120, 40), DefPushButton("OK", IDOK, 5, 80, 50, 14),
                    PushButton("Cancel", IDCANCEL, 65, 80, 50, 14)};
    return dialog;
}

// Adds to the shell fixture a disk with one file, the Ask program and an operator, so that a test
// needs only a script and a Start.
class OperatorTest : public ShellTest {
  protected:
    // The user side and the shell belong to the base class and so exist before the operator is
    // given them. The file appears to programs as C:\Data\fw.hex.
    OperatorTest() : person(*user, shell) {
        PutFile("Data/fw.hex", "S0");
        AddProgram("ASK.EXE", [](Process&) {
            const DialogTemplate dialog = AskTemplate();
            // The value given to EndDialog becomes the exit code, which is how the tests learn
            // what was chosen. The call is modal, so the local template lives as long as the
            // dialog.
            return static_cast<int>(DialogBoxIndirectParamA(0, &dialog, 0, AskProcedure, 0));
        });
    }

    // Turns each logged action into one line, with its time in milliseconds (2,000,000
    // microseconds gives "2000"), and marks those the operator did not get done.
    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        for (const OperatorNote& note : person.Log()) {
            notes.push_back(std::to_string(note.time / 1000) + " " + note.what +
                            (note.done ? "" : " (given up)"));
        }
        return notes;
    }

    // As a member of the derived class it is destroyed before the user side and shell it refers
    // to.
    Operator person;
};

TEST_F(OperatorTest, AScriptAnswersAFileDialogAndAMessageBox) {
    // An answer may be queued before its box exists. The last Yes comes before the Enter that
    // presses OK and so opens the second box, and it is kept until then. The No, in contrast,
    // comes after the click that opened the first.
    person.Queue(
        ParseOperatorScript("2s click Ask \"Browse...\"\n"
                            "   answer file Data\\fw.hex\n"
                            "   pick ask #102 station\n"
                            "   click Ask OK\n"
                            "   answer box No\n"
                            "+1s type Ask #100 C:\\Data\\typed.hex\n"
                            "   answer box Yes\n"
                            "   key Enter\n"));
    const auto process = Start("ASK.EXE");
    clock.RunUntilIdle();
    ASSERT_TRUE(process->HasExited());
    // Station has index 1, so EndDialog gets 1 + 1 = 2. The No at the first asking kept the dialog
    // open for the second.
    EXPECT_EQ(process->ExitCode(), 2u) << "the second kind, kept at the second asking";
    EXPECT_EQ(person.Pending(), 0u);
    EXPECT_THAT(Notes(),
                ElementsAre("2000 click Ask / Browse...", "2000 answer file Data\\fw.hex",
                            "2000 pick ask / #102 station", "2000 click Ask / OK",
                            "2000 answer box No", "3000 type Ask / #100 C:\\Data\\typed.hex",
                            "3000 answer box Yes", "3000 key Enter"));
    ASSERT_EQ(shell.FileDialogs().size(), 1u);
    // The script gave a relative path; the dialog resolved it against its folder, C:\.
    EXPECT_EQ(shell.FileDialogs()[0].chosen, "C:\\Data\\fw.hex");
    const auto& boxes = user->Screen().MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Keep C:\\Data\\fw.hex as kind 1?");
    EXPECT_EQ(boxes[0].answer, IDNO);
    // Only the path was typed anew, so the kind is still the one picked before the first question.
    EXPECT_EQ(boxes[1].text, "Keep C:\\Data\\typed.hex as kind 1?");
    EXPECT_EQ(boxes[1].answer, IDYES);
}

// A program busy in a Sleep gets no input; the click comes once it waits for input again.
TEST_F(OperatorTest, InputWaitsForTheProgramsAndForItsWindow) {
    AddProgram("SLOW.EXE", [](Process&) {
        Sleep(5000);
        const DialogTemplate dialog = AskTemplate();
        return static_cast<int>(DialogBoxIndirectParamA(0, &dialog, 0, AskProcedure, 0));
    });
    person.Queue(
        ParseOperatorScript("click Ask Cancel\n"
                            "click Nowhere OK\n"));
    const auto process = Start("SLOW.EXE");
    clock.RunUntilIdle();
    EXPECT_TRUE(process->HasExited());
    // Cancel ends the dialog with 0, so the late click did reach it.
    EXPECT_EQ(process->ExitCode(), 0u);
    // Neither line has a time. The first waits out the program's 5 s sleep; the second then looks
    // for a window that does not appear and is given up 30 s later, at 5000 + 30000 = 35000.
    EXPECT_THAT(Notes(),
                ElementsAre("5000 click Ask / Cancel", "35000 click Nowhere / OK (given up)"));
}

TEST_F(OperatorTest, HeldKeysAndTheCursorAreThereAtOnce) {
    // No program is started here, so these actions cannot depend on one that waits for input. The
    // second cursor line is relative: 100 + 5 = 105 and 200 - 10 = 190.
    person.Queue(ParseOperatorScript("hold Shift Ctrl\ncursor 100 200\ncursor +5 -10\n"));
    clock.RunUntilIdle();
    EXPECT_TRUE(user->Windows().KeyHeld(0x10));
    EXPECT_TRUE(user->Windows().KeyHeld(0x11));
    EXPECT_EQ(user->Windows().Cursor().x, 105);
    EXPECT_EQ(user->Windows().Cursor().y, 190);
    person.Queue(ParseOperatorScript("release ctrl\n"));
    clock.RunUntilIdle();
    EXPECT_FALSE(user->Windows().KeyHeld(0x11));
}

// One run of the Ask program under a script, on a machine of its own.
class AskRun : public ShellTest {
  public:
    // Sets up the machine, plays the script to its end and returns the screens as text, so nothing
    // of the run has to outlive the object.
    std::string Screens(const std::string& script) {
        PutFile("Data/fw.hex", "S0");
        AddProgram("ASK.EXE", [](Process&) {
            const DialogTemplate dialog = AskTemplate();
            return static_cast<int>(DialogBoxIndirectParamA(0, &dialog, 0, AskProcedure, 0));
        });
        // A local, so it lives through the run of the clock and is gone before the fixture it
        // refers to.
        Operator person(*user, shell);
        person.Queue(ParseOperatorScript(script));
        Start("ASK.EXE");
        clock.RunUntilIdle();
        return RenderScreens(*user, shell);
    }
    // The base class declares this pure virtual. The empty body lets the fixture be created as a
    // plain object outside the test runner, which also means that SetUp and TearDown are not
    // called on it.
    void TestBody() override {}
};

std::string ScreensOf(const std::string& script) {
    // The temporary gives each call a new machine, destroyed when the text has been returned, so a
    // second run starts with nothing left from the first.
    return AskRun().Screens(script);
}

TEST(OperatorRunTest, TheSameScriptGivesTheSameScreensFrameForFrame) {
    // The first answer names a file that does not exist, so the dialog shows its own box and stays
    // open for the second. The pick is due at 1 s + 2 s = 3 s, and the Yes is queued ahead of the
    // click that raises its question.
    const std::string script =
        "1s click Ask Browse...\n"
        "   answer file C:\\Data\\missing.hex\n"
        "   answer file Data\\fw.hex\n"
        "+2s pick Ask #102 PDA\n"
        "   answer box Yes\n"
        "   click Ask OK\n";
    const std::string first = ScreensOf(script);
    // The whole text is compared, so a value that changed from run to run, such as a real time,
    // would show up here.
    EXPECT_EQ(ScreensOf(script), first);
    // Each piece has to occur somewhere in the text; their order is not checked.
    for (const char* seen : {
             "[0.000000 s] dialog \"Ask\" (ASK.EXE)\n",
             "[1.000000 s] open dialog \"Open\" (ASK.EXE)\n  folder: C:\\\n",
             "  chosen: C:\\Data\\fw.hex\n",
             "[1.000000 s] message box \"Open\" (ASK.EXE)\n  icon: exclamation\n"
             "  text: missing.hex\n        File not found.\n",
             "[3.000000 s] message box \"Ask\" (ASK.EXE)\n  icon: question\n"
             "  text: Keep C:\\Data\\fw.hex as kind 2?\n  buttons: Yes* No\n  answer: Yes\n",
         }) {
        EXPECT_NE(first.find(seen), std::string::npos) << seen << "\nin\n" << first;
    }
}

}  // namespace
}  // namespace hvw::win32
