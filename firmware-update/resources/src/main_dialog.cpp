// The main dialog: the adapters, the status line, the queue of files and the MAC addresses.
// The controls shown only with an adapter selected, and those never shown, start hidden.

#include "resource_pieces.h"
#include "romsmith_resources/resource_ids.h"

namespace romsmith::resources {

using namespace hvw::win32;

// Without takes away styles that the helper calls set by default, such as border or visibility; a
// control hidden this way is still in the template and can be found by its id. The Add File
// button's id, 1056, equals ID_ADD_FILE, and Quit's IDCANCEL is 2, as is ID_EXIT, so a button and
// its menu item send the same command number. Renumbering one side alone would split them.
DialogTemplate MainDialog() {
    // Read-only edits still let the user select and copy their text, and ES_AUTOHSCROLL lets a
    // text wider than the box scroll sideways.
    constexpr DWORD kReadOnly = ES_READONLY | ES_AUTOHSCROLL;
    // Positions and sizes are in dialog units, which follow the font. Controls must stay inside
    // 248 by 220: the version line, the lowest one, ends at 208 + 10 = 218. WS_EX_ACCEPTFILES
    // makes the window a drop target, as the file group's caption promises, and WS_EX_APPWINDOW
    // gives this popup a taskbar button.
    return Dialog(0, 0, 248, 220)
        .Style(kPopupStyle)
        .ExStyle(WS_EX_ACCEPTFILES | WS_EX_APPWINDOW)
        .Caption("UpdateFlash")
        .Font(kFontPoints, kFontFace)
        .Menu(IDR_MAIN_MENU)
        .Items({
            GroupBox("Valid Adapters", IDC_STATIC, 4, 2, 240, 58),
            EditText(IDC_OPENED, 10, 12, 160, 10, kReadOnly).Without(WS_BORDER | WS_VISIBLE),
            ListBox(IDC_ADAPTER_LIST, 10, 24, 160, 32, WS_VSCROLL | WS_TABSTOP),
            PushButton("Detect Adapters", IDC_DETECT_ADAPTERS, 176, 12, 62, 14),
            PushButton("Close Adapter", IDC_CLOSE_ADAPTER, 176, 30, 62, 14).Without(WS_VISIBLE),
            Icon(IDI_HEX_FILE, IDC_STATIC, 8, 64),
            EditText(IDC_STATUS, 32, 62, 212, 22, ES_MULTILINE | ES_CENTER | ES_READONLY),
            GroupBox("Update card with files:        Drag and drop to add files", IDC_STATIC, 4, 86,
                     240, 68),
            Control("", IDC_FILE_LIST, WC_LISTVIEW, LVS_REPORT | WS_BORDER | WS_TABSTOP, 10, 96,
                    228, 38),
            PushButton("Add File...", IDC_ADD_FILE, 10, 137, 50, 14),
            AutoCheckBox("Force Update of All Blocks", IDC_FORCE, 64, 136, 112, 8)
                .Without(WS_VISIBLE),
            AutoCheckBox("Verify downloads to NVRAM", IDC_VERIFY, 64, 145, 112, 8)
                .Without(WS_VISIBLE),
            PushButton("Continue", IDC_CONTINUE, 182, 137, 56, 14, WS_DISABLED),
            GroupBox("", IDC_STATIC, 4, 156, 156, 50),
            LText("Current MAC Address:", IDC_STATIC, 10, 166, 78, 8),
            EditText(IDC_CURRENT_MAC, 90, 164, 66, 12, kReadOnly),
            LText("PDA's MAC Address:", IDC_STATIC, 10, 180, 78, 8).Without(WS_VISIBLE),
            EditText(IDC_PDA_MAC, 90, 178, 66, 12, kReadOnly).Without(WS_VISIBLE),
            LText("PDA's Serial Number:", IDC_STATIC, 10, 194, 78, 8).Without(WS_VISIBLE),
            EditText(IDC_PDA_SERIAL, 90, 192, 66, 12, kReadOnly).Without(WS_VISIBLE),
            PushButton("Quit", IDCANCEL, 166, 160, 40, 14).Without(WS_VISIBLE),
            PushButton("(Test Command)", IDC_TEST_COMMAND, 166, 178, 78, 14).Without(WS_VISIBLE),
            EditText(IDC_VERSION_LABEL, 4, 208, 240, 10, kReadOnly).Without(WS_BORDER),
        });
}

}  // namespace romsmith::resources
