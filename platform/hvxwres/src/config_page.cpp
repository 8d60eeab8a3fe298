// The configuration page: profile, network name, network type, channel, rate and power saving.
// The lists' entries follow the order of the values the page stores.

#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {
namespace {

using namespace win32;

// Lays out the configuration page in a wide and a tall shape from shared styles, list entries and
// notes. Both shapes use the same control ids and take their entries from the same functions, so a
// list position means the same in either. Item order matters as much as position: it is the tab
// order, a label's & key moves the focus to the control that follows it, and the channel's spin
// control finds its edit box through it. This style lets the user type a text that is not in the
// list, even one wider than the box.
constexpr DWORD kTypedList = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
// The user can only choose an entry here, not type one. CBS_SORT is left out because sorting would
// break the tie between an entry's position and its value.
constexpr DWORD kPickList = CBS_DROPDOWNLIST | WS_VSCROLL;
// UDS_AUTOBUDDY ties the spin control to the item just before it, so it has to stay directly after
// the IDC_CHANNEL edit box. UDS_SETBUDDYINT then writes the number into that box, and
// UDS_ARROWKEYS lets the up and down keys change it.
constexpr DWORD kChannelSpin = UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_NOTHOUSANDS;

std::vector<std::string> NetworkTypes() {
    return {"Ad hoc (computer to computer)", "Infrastructure (access point)"};
}
// Position counts, not text: "1 Mbit/s" is 0, "1 or 2 Mbit/s" is 2 and "Automatic" is 5. An entry
// put in the middle shifts the ones after it.
std::vector<std::string> Rates() {
    return {"1 Mbit/s", "2 Mbit/s", "1 or 2 Mbit/s", "5.5 Mbit/s", "11 Mbit/s", "Automatic"};
}
std::vector<std::string> PowerSaving() {
    return {"Off", "On", "On when running on battery"};
}

constexpr const char* kCaption = "Configuration";
constexpr const char* kSsidNote = "\"ANY\" joins any network in range.";
constexpr const char* kStationNote = "The station name is always this computer's name.";

}  // namespace

// A combo box's height includes its dropped list, so the 80 units of the profile box reach over
// the rows below without covering them while it is closed. The spin control stands one unit right
// of its edit box: 70 + 30 + 1 = 101.
DialogTemplate ConfigPageWide() {
    return Page(kWidePageWidth, kWidePageHeight, kCaption)
        .Items({
            LText("&Profile:", IDC_STATIC, 7, 9, 60, 8),
            ComboBox(IDC_PROFILE, 70, 7, 135, 80, kTypedList),
            LText("&Network name (SSID):", IDC_STATIC, 7, 25, 60, 16),
            ComboBox(IDC_SSID, 70, 25, 135, 80, kTypedList),
            Note(kSsidNote, IDC_SSID_NOTE, 70, 40, 135, 10),
            LText("Network &type:", IDC_STATIC, 7, 56, 60, 8),
            ComboBox(IDC_NETWORK_TYPE, 70, 54, 135, 60, kPickList).Entries(NetworkTypes()),
            LText("&Channel:", IDC_CHANNEL_LABEL, 7, 74, 60, 8),
            EditText(IDC_CHANNEL, 70, 72, 30, 12, ES_AUTOHSCROLL),
            Control("", IDC_CHANNEL_SPIN, UPDOWN_CLASS, kChannelSpin, 101, 72, 10, 12),
            LText("Transmit &rate:", IDC_STATIC, 7, 92, 60, 8),
            ComboBox(IDC_TX_RATE, 70, 90, 135, 80, kPickList).Entries(Rates()),
            LText("Po&wer saving:", IDC_STATIC, 7, 110, 60, 8),
            ComboBox(IDC_POWER_SAVE, 70, 108, 135, 60, kPickList).Entries(PowerSaving()),
            Note(kStationNote, IDC_STATION_NOTE, 7, 128, 198, 18),
            PushButton("&Defaults", IDC_DEFAULTS, 7, 167, 60, 14),
            PushButton("&Undo", IDC_UNDO, 76, 167, 60, 14),
            PushButton("&Apply", IDC_APPLY, 145, 167, 60, 14),
        });
}

// Labels stand above their lists here, 9 units higher, which leaves the lists the full 130 units.
// The channel is the exception: label, edit box and spin control fit on one row.
DialogTemplate ConfigPageTall() {
    return Page(kTallPageWidth, kTallPageHeight, kCaption)
        .Items({
            LText("&Profile:", IDC_STATIC, 5, 5, 130, 8),
            ComboBox(IDC_PROFILE, 5, 14, 130, 80, kTypedList),
            LText("&Network name (SSID):", IDC_STATIC, 5, 30, 130, 8),
            ComboBox(IDC_SSID, 5, 39, 130, 80, kTypedList),
            Note(kSsidNote, IDC_SSID_NOTE, 5, 52, 130, 10),
            LText("Network &type:", IDC_STATIC, 5, 66, 130, 8),
            ComboBox(IDC_NETWORK_TYPE, 5, 75, 130, 60, kPickList).Entries(NetworkTypes()),
            LText("&Channel:", IDC_CHANNEL_LABEL, 5, 91, 40, 8),
            EditText(IDC_CHANNEL, 48, 89, 30, 12, ES_AUTOHSCROLL),
            Control("", IDC_CHANNEL_SPIN, UPDOWN_CLASS, kChannelSpin, 79, 89, 10, 12),
            LText("Transmit &rate:", IDC_STATIC, 5, 106, 130, 8),
            ComboBox(IDC_TX_RATE, 5, 115, 130, 80, kPickList).Entries(Rates()),
            LText("Po&wer saving:", IDC_STATIC, 5, 131, 130, 8),
            ComboBox(IDC_POWER_SAVE, 5, 140, 130, 60, kPickList).Entries(PowerSaving()),
            Note(kStationNote, IDC_STATION_NOTE, 5, 156, 130, 18),
            PushButton("&Defaults", IDC_DEFAULTS, 5, 180, 40, 14),
            PushButton("&Undo", IDC_UNDO, 50, 180, 40, 14),
            PushButton("&Apply", IDC_APPLY, 95, 180, 40, 14),
        });
}

}  // namespace hvw::hvxwres
