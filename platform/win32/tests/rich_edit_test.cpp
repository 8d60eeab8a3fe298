// The rich edit control: loaded with its module, coloured runs of text, copying with colours.

#include "win32/rich_edit.h"

#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "win32/module_api.h"
#include "win32/resource_script.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using testing::DesktopTest;
using testing::DialogScript;
using testing::ScriptedDialogProcedure;

// The view is read-only, which keeps out typing but not the messages Append sends.
DialogTemplate InfoDialog() {
    DialogTemplate dialog = Dialog(0, 0, 240, 221);
    dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
    dialog.caption = "Update Information";
    dialog.items = {Control("", 1044, RICHEDIT_CLASS10A,
                            ES_MULTILINE | ES_READONLY | ES_NOHIDESEL | WS_BORDER, 2, 3, 235, 195),
                    PushButton("UPDATE", IDOK, 6, 201, 97, 17)};
    return dialog;
}

// Appends a segment in a colour as the update information dialog does.
void Append(HWND view, const std::string& segment, COLORREF colour) {
    // The length before the insertion is also where the new segment will start, so it has to be
    // read first.
    const LRESULT length = SendMessageA(view, WM_GETTEXTLENGTH, 0, 0);
    // From the end of the text to -1, which also means the end, is an empty selection. The
    // replacement below therefore inserts and overwrites nothing.
    CHARRANGE all{static_cast<LONG>(length), -1};
    SendMessageA(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    SendMessageA(view, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(segment.c_str()));
    // The insertion leaves the new text unselected, so it is selected again for the colour to
    // reach it and nothing before it. After "Card: " the second segment covers 6 to 37.
    CHARRANGE added{static_cast<LONG>(length), static_cast<LONG>(length + segment.size())};
    SendMessageA(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&added));
    CHARFORMATA format{};
    // The control tells the versions of this structure apart by its size, so the field must be
    // set.
    format.cbSize = sizeof format;
    // The mask limits the change to the colour; the other fields are zero and are ignored.
    format.dwMask = CFM_COLOR;
    format.crTextColor = colour;
    SendMessageA(view, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

class RichEditTest : public DesktopTest, public ::testing::Test {};

TEST_F(RichEditTest, ADialogWithARichEditNeedsTheModuleLoadedFirst) {
    const DialogTemplate dialog = InfoDialog();
    DialogScript script;
    // The control's window class is not registered yet, so the dialog cannot be created and the
    // call returns -1.
    EXPECT_EQ(DialogBoxIndirectParamA(0, &dialog, 0, ScriptedDialogProcedure,
                                      reinterpret_cast<LPARAM>(&script)),
              -1);
    // Loading the module registers the class, after which the same template works unchanged.
    const HMODULE module = LoadLibraryA("riched32");
    ASSERT_TRUE(module);
    const HWND hwnd = CreateDialogIndirectParamA(0, &dialog, 0, ScriptedDialogProcedure,
                                                 reinterpret_cast<LPARAM>(&script));
    EXPECT_TRUE(hwnd);
    DestroyWindow(hwnd);
}

TEST_F(RichEditTest, SegmentsKeepTheColoursTheyWereGivenAndCopyWithThem) {
    LoadLibraryA("RICHED32.DLL");
    const DialogTemplate dialog = InfoDialog();
    DialogScript script;
    const HWND hwnd = CreateDialogIndirectParamA(0, &dialog, 0, ScriptedDialogProcedure,
                                                 reinterpret_cast<LPARAM>(&script));
    const HWND view = GetDlgItem(hwnd, 1044);
    Append(view, "Card: ", RGB(0, 0, 0));
    Append(view, "Error - Platforms incompatible.", RGB(170, 0, 0));
    Append(view, "\n", RGB(0, 0, 0));
    EXPECT_EQ(RichEditRuns(desktop, view),
              (std::vector<ColourRun>{{"Card: ", 0, false},
                                      {"Error - Platforms incompatible.", RGB(170, 0, 0), false},
                                      {"\n", 0, false}}));
    char text[64];
    GetWindowTextA(view, text, sizeof text);
    EXPECT_STREQ(text, "Card: Error - Platforms incompatible.\n");
    CHARRANGE all{0, -1};
    SendMessageA(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    SendMessageA(view, WM_COPY, 0, 0);
    EXPECT_EQ(desktop.Clipboard().text, text);
    // Each pair is the offset where a colour begins. "Card: " has 6 characters and the message 31,
    // so the line break starts at 37.
    EXPECT_EQ(desktop.Clipboard().colour_runs, (std::vector<std::pair<std::size_t, COLORREF>>{
                                                   {0, 0}, {6, RGB(170, 0, 0)}, {37, 0}}));
    // The user can read it, but not type into it.
    input.Click(view);
    input.Type("x");
    // The typed key waits in the queue, and without this the length would be checked before the
    // control had seen it.
    PumpQueued();
    // 6, 31 and 1 characters make 38, so the x was not added.
    EXPECT_EQ(GetWindowTextLengthA(view), 38);
    DestroyWindow(hwnd);
}

}  // namespace
}  // namespace hvw::win32
