// The tray program's dialogs: the hidden one that owns the icon, and the small ones its menu
// opens. Keys are 26 hex digits, names at most 32 characters.

#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {
namespace {

using namespace win32;

// Adds the tray program's dialogs to the module, building those that differ only in wording from
// two shared templates. The dialogs made from one template have the same control ids, so a single
// dialog procedure could serve them, told apart by the dialog's resource id. OK and Cancel use
// IDOK and IDCANCEL, which the dialog manager also sends for Enter and Esc. Length limits for keys
// and names cannot be part of a template; an edit box gets them at run time.
DialogTemplate NetworkDialog(std::string caption, std::string intro) {
    return Popup(200, 96, std::move(caption))
        .Items({
            LText(std::move(intro), IDC_STATIC, 7, 7, 186, 8),
            LText("&Network name (SSID):", IDC_STATIC, 7, 22, 80, 8),
            EditText(IDC_TRAY_SSID, 90, 20, 103, 12, ES_AUTOHSCROLL),
            LText("Network &key (26 hex digits):", IDC_STATIC, 7, 40, 80, 16),
            EditText(IDC_TRAY_KEY, 90, 40, 103, 12, ES_AUTOHSCROLL),
            DefPushButton("OK", IDOK, 89, 74, 50, 14),
            PushButton("Cancel", IDCANCEL, 143, 74, 50, 14),
        });
}

// The label is passed with its own & key, which moves the focus to the edit box because that is
// the next item. Keep the two together.
DialogTemplate ProfileDialog(std::string caption, std::string label) {
    return Popup(190, 64, std::move(caption))
        .Items({
            LText(std::move(label), IDC_STATIC, 7, 9, 176, 8),
            EditText(IDC_TRAY_PROFILE_NAME, 7, 20, 176, 12, ES_AUTOHSCROLL),
            DefPushButton("OK", IDOK, 79, 42, 50, 14),
            PushButton("Cancel", IDCANCEL, 133, 42, 50, 14),
        });
}

}  // namespace

// IDD_TRAY calls Dialog itself instead of Popup, as it needs neither a system menu nor any
// controls.
void AddTrayDialogs(ResourceModule& module) {
    // Never shown: it only owns the tray icon and the poll timer.
    module.AddDialog(IDD_TRAY, Dialog(0, 0, 120, 40)
                                   .Style(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION)
                                   .Caption("HVW2410A")
                                   .Font(kFontPoints, kFontFace));
    // The key box has the same id as the one in the network dialogs, so code that reads a key can
    // be shared.
    module.AddDialog(IDD_TRAY_PASSWORD,
                     Popup(190, 70, "Network Key")
                         .Items({
                             LText("Network &key (26 hex digits):", IDC_STATIC, 7, 9, 176, 8),
                             EditText(IDC_TRAY_KEY, 7, 20, 176, 12, ES_AUTOHSCROLL),
                             DefPushButton("OK", IDOK, 79, 48, 50, 14),
                             PushButton("Cancel", IDCANCEL, 133, 48, 50, 14),
                         }));
    // The sentence has 64 characters, roughly 256 units at the average of 4, so it gets two lines
    // of 186. The check box toggles itself, and its state only has to be read when OK is pressed.
    module.AddDialog(
        IDD_TRAY_REMOVE_ICON,
        Popup(200, 70, "Remove Status Icon")
            .Items({
                LText("The status icon will be removed and the status program will end.",
                      IDC_STATIC, 7, 7, 186, 16),
                AutoCheckBox("&Also remove it from the Windows start-up", IDC_TRAY_REMOVE_STARTUP,
                             7, 28, 186, 10),
                DefPushButton("OK", IDOK, 89, 48, 50, 14),
                PushButton("Cancel", IDCANCEL, 143, 48, 50, 14),
            }));
    module.AddDialog(IDD_TRAY_ADHOC_NETWORK,
                     NetworkDialog("Ad Hoc Network", "Join an ad hoc network, or start one."));
    module.AddDialog(IDD_TRAY_OTHER_NETWORK,
                     NetworkDialog("Other Network", "Join a network by its name."));
    module.AddDialog(IDD_TRAY_ADD_PROFILE,
                     ProfileDialog("Add Profile", "Name of the new &profile:"));
    module.AddDialog(IDD_TRAY_RENAME_PROFILE,
                     ProfileDialog("Rename Profile", "New &name of the profile:"));
    // The profile to delete is typed by name into the same edit box as in the other two profile
    // dialogs, not picked from a list.
    module.AddDialog(IDD_TRAY_DELETE_PROFILE,
                     ProfileDialog("Delete Profile", "&Profile to delete:"));
}

}  // namespace hvw::hvxwres
