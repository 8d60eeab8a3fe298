// The About box, the production-data settings, the update information view and the progress
// window, in the places and sizes the tool gives them.

#include "resource_pieces.h"
#include "romsmith_resources/resource_ids.h"

namespace romsmith::resources {

using namespace hvw::win32;

// The version text is exchanged with a hidden edit, so the box shows it nowhere.
DialogTemplate AboutDialog() {
    // The hidden edit has to stay in the template, since the version text is exchanged with it by
    // id. OK is the default button, so Enter closes the box.
    return Dialog(0, 0, 233, 77)
        .Style(kPopupStyle)
        .Caption("About This Program")
        .Font(kFontPoints, kFontFace)
        .Items({
            Icon(IDR_MAINFRAME, IDC_STATIC, 11, 17),
            LText("Halvex Corvin PCI Firmware Update Tool", IDC_STATIC, 40, 10, 186, 8),
            LText("Halvex Corporation", IDC_STATIC, 40, 24, 120, 8),
            LText("", IDC_STATIC, 40, 38, 120, 8).Without(WS_VISIBLE),
            EditText(IDC_ABOUT_VERSION, 40, 50, 120, 12, ES_READONLY | ES_AUTOHSCROLL)
                .Without(WS_VISIBLE),
            DefPushButton("OK", IDOK, 176, 56, 50, 14),
        });
}

// The write button carries IDOK, so confirming this dialog means writing to the card, while Cancel
// and the Escape key both give IDCANCEL.
DialogTemplate PdaSettingsDialog() {
    // Template order is also tab order, so the MAC address edit comes first and gets the focus.
    // ES_UPPERCASE is set on that edit alone; the serial number keeps the case it is typed in.
    return Dialog(0, 0, 280, 69)
        .Style(kPopupStyle)
        .Caption("View / Modify PDA Settings")
        .Font(kFontPoints, kFontFace)
        .Items({
            EditText(IDC_SETTINGS_MAC, 74, 12, 111, 12, ES_UPPERCASE | ES_AUTOHSCROLL),
            EditText(IDC_SETTINGS_SERIAL, 74, 36, 111, 12, ES_AUTOHSCROLL),
            PushButton("Write to Card Now", IDOK, 206, 4, 67, 27, BS_MULTILINE),
            PushButton("Cancel", IDCANCEL, 206, 36, 67, 27),
            LText("MAC Address:", IDC_STATIC, 21, 14, 48, 8),
            LText("Serial Number:", IDC_STATIC, 21, 38, 48, 8),
            AutoCheckBox("Convert to Uppercase", IDC_SETTINGS_UPPERCASE, 74, 51, 93, 9),
        });
}

// The button texts are replaced when the dialog starts.
DialogTemplate UpdateInfoDialog() {
    // ES_NOHIDESEL keeps the selection visible while the focus is on another control, such as the
    // clipboard button.
    constexpr DWORD kView = ES_MULTILINE | ES_READONLY | ES_NOHIDESEL | ES_AUTOVSCROLL | WS_BORDER |
                            WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
    // The rich edit class is registered by its own library, which must be loaded before this
    // dialog is created, or the creation fails. The style differs from kPopupStyle: it has no
    // system menu, and DS_CENTERMOUSE opens the window at the mouse pointer.
    return Dialog(0, 0, 240, 221)
        .Style(DS_SETFONT | DS_MODALFRAME | DS_SYSMODAL | DS_CENTERMOUSE | WS_POPUP | WS_VISIBLE |
               WS_CAPTION)
        .Caption("Update Information")
        .Font(kFontPoints, kFontFace)
        .Items({
            PushButton("UPDATE", IDOK, 6, 201, 97, 17),
            PushButton("CANCEL", IDCANCEL, 135, 201, 98, 17),
            Control("", IDC_INFO_TEXT, RICHEDIT_CLASS10A, kView, 2, 3, 235, 195),
            PushButton("Clipboard", IDC_INFO_CLIPBOARD, 108, 201, 22, 17, BS_ICON),
        });
}

// The style lacks WS_VISIBLE, so a window made from it with CreateDialog stays hidden until it is
// shown. It has no caption and no buttons.
DialogTemplate ProgressDialog() {
    return Dialog(0, 0, 246, 73)
        .Style(DS_SETFONT | DS_MODALFRAME | WS_POPUP)
        .Font(kFontPoints, kFontFace)
        .Items({
            EditText(IDC_PROGRESS_MESSAGE, 19, 7, 220, 31, ES_READONLY).Without(WS_BORDER),
            Control("Progress1", IDC_PROGRESS_BAR, PROGRESS_CLASS, WS_BORDER | PBS_SMOOTH, 7, 43,
                    232, 23),
        });
}

}  // namespace romsmith::resources
