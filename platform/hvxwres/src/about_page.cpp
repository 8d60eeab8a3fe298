// The About page and the About dialog. The texts beside the labels are filled in when the page
// or the dialog is shown.

#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {
namespace {

using namespace win32;

// Describes two shapes of one property page and a separate popup as dialog templates; no behavior
// lives here. The wide and the tall page carry the same control ids and caption, so code that
// finds a field by its id works with either, and an id changed in one has to change in the other.
// Items with an empty text and an id of their own are the fields to be filled; the fixed labels
// share IDC_STATIC and cannot be told apart by id.
constexpr const char* kCaption = "About";

}  // namespace

// The value column starts at x 80, just past the widest label: the firmware one ends at 14 + 64 =
// 78. The group boxes end at 7 + 198 = 205, which leaves the same 7 units free on the right of the
// 212 as on the left.
DialogTemplate AboutPageWide() {
    return Page(kWidePageWidth, kWidePageHeight, kCaption)
        .Items({
            Icon(IDI_PROGRAM, IDC_STATIC, 7, 7),
            LText("", IDC_PRODUCT, 34, 7, 171, 8),
            LText("", IDC_MAKER, 34, 17, 171, 8),
            GroupBox("Configuration utility", IDC_STATIC, 7, 34, 198, 38),
            LText("Version:", IDC_STATIC, 14, 46, 60, 8),
            LText("", IDC_UTILITY_VERSION, 80, 46, 118, 8),
            LText("Date:", IDC_STATIC, 14, 58, 60, 8),
            LText("", IDC_UTILITY_DATE, 80, 58, 118, 8),
            GroupBox("Adapter and driver", IDC_STATIC, 7, 78, 198, 62),
            LText("Driver version:", IDC_STATIC, 14, 90, 60, 8),
            LText("", IDC_DRIVER_VERSION, 80, 90, 118, 8),
            LText("Driver date:", IDC_STATIC, 14, 102, 60, 8),
            LText("", IDC_DRIVER_DATE, 80, 102, 118, 8),
            LText("Firmware version:", IDC_STATIC, 14, 114, 64, 8),
            LText("", IDC_FIRMWARE_VERSION, 80, 114, 118, 8),
            LText("MAC address:", IDC_STATIC, 14, 126, 60, 8),
            LText("", IDC_MAC_ADDRESS, 80, 126, 118, 8),
            LText("", IDC_LEGAL_NOTICE, 7, 148, 198, 32),
        });
}

// With only 140 units of width the MAC address gets a line of its own below its label, indented to
// x 15. The product name is 16 units high, room for two lines, since its box is just 105 wide.
DialogTemplate AboutPageTall() {
    return Page(kTallPageWidth, kTallPageHeight, kCaption)
        .Items({
            Icon(IDI_PROGRAM, IDC_STATIC, 5, 5),
            LText("", IDC_PRODUCT, 30, 5, 105, 16),
            LText("", IDC_MAKER, 30, 22, 105, 8),
            LText("Utility version:", IDC_STATIC, 5, 38, 60, 8),
            LText("", IDC_UTILITY_VERSION, 68, 38, 67, 8),
            LText("Utility date:", IDC_STATIC, 5, 50, 60, 8),
            LText("", IDC_UTILITY_DATE, 68, 50, 67, 8),
            LText("Driver version:", IDC_STATIC, 5, 66, 60, 8),
            LText("", IDC_DRIVER_VERSION, 68, 66, 67, 8),
            LText("Driver date:", IDC_STATIC, 5, 78, 60, 8),
            LText("", IDC_DRIVER_DATE, 68, 78, 67, 8),
            LText("Firmware:", IDC_STATIC, 5, 90, 60, 8),
            LText("", IDC_FIRMWARE_VERSION, 68, 90, 67, 8),
            LText("MAC address:", IDC_STATIC, 5, 102, 130, 8),
            LText("", IDC_MAC_ADDRESS, 15, 111, 120, 8),
            LText("", IDC_LEGAL_NOTICE, 5, 124, 130, 48),
        });
}

// This popup has its own IDC_ABOUT_ ids, so code that fills the page's fields does not fill these.
DialogTemplate AboutDialog() {
    return Popup(220, 90, "About")
        .Items({
            Icon(IDI_PROGRAM, IDC_STATIC, 7, 7),
            LText("", IDC_ABOUT_TITLE, 34, 7, 179, 8),
            LText("", IDC_ABOUT_VERSION, 34, 19, 179, 8),
            LText("", IDC_ABOUT_NOTICE, 34, 31, 179, 24),
            LText("", IDC_ABOUT_MAKER, 34, 57, 179, 8),
            DefPushButton("OK", IDOK, 163, 70, 50, 14),
        });
}

}  // namespace hvw::hvxwres
