// The link page: the link state, quality and signal as words and bars, rate, channel and the
// octets of the last second, with the rescan and radio buttons. The radio button's caption is
// set at run time from the radio's state.

#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {
namespace {

using namespace win32;

// Lays out the link page in a wide and a tall shape with the same control ids, so one piece of
// code can update either. Quality and signal each have a bar and a text with separate ids, and
// both have to be set to keep them in step. The bars are common controls: the program has to
// register their window class before it creates the page, or the dialog cannot be created.
// PBS_SMOOTH fills a bar without gaps between blocks.
constexpr DWORD kBar = WS_BORDER | PBS_SMOOTH;
constexpr const char* kCaption = "Link";

}  // namespace

// Label, bar and words share a row: the bar ends at 60 + 78 = 138 and the words begin at 143. The
// state field is 40 units high, room for five lines of 8. The radio button has to be wide enough
// for both of its captions, which use the same & key, O.
DialogTemplate LinkPageWide() {
    return Page(kWidePageWidth, kWidePageHeight, kCaption)
        .Items({
            GroupBox("State", IDC_STATIC, 7, 4, 198, 58),
            LText("", IDC_LINK_STATUS, 14, 16, 184, 40),
            LText("Link quality:", IDC_STATIC, 7, 70, 50, 8),
            Control("", IDC_QUALITY_BAR, PROGRESS_CLASS, kBar, 60, 69, 78, 10),
            LText("", IDC_QUALITY_TEXT, 143, 70, 62, 8),
            LText("Signal level:", IDC_STATIC, 7, 84, 50, 8),
            Control("", IDC_SIGNAL_BAR, PROGRESS_CLASS, kBar, 60, 83, 78, 10),
            LText("", IDC_SIGNAL_TEXT, 143, 84, 62, 8),
            LText("Transmit rate (Mbit/s):", IDC_STATIC, 7, 100, 90, 8),
            LText("", IDC_LINK_RATE, 100, 100, 40, 8),
            LText("Channel:", IDC_STATIC, 7, 112, 90, 8),
            LText("", IDC_LINK_CHANNEL, 100, 112, 40, 8),
            LText("Octets sent:", IDC_STATIC, 7, 124, 90, 8),
            LText("", IDC_TX_OCTETS, 100, 124, 60, 8),
            LText("Octets received:", IDC_STATIC, 7, 136, 90, 8),
            LText("", IDC_RX_OCTETS, 100, 136, 60, 8),
            PushButton("&Rescan", IDC_RESCAN, 7, 167, 70, 14),
            PushButton("Turn radio &off", IDC_RADIO_SWITCH, 135, 167, 70, 14),
        });
}

// The words move up beside the label and the bar takes the full 130 units below them. The rate's
// label is shortened because it has 60 units here instead of 90.
DialogTemplate LinkPageTall() {
    return Page(kTallPageWidth, kTallPageHeight, kCaption)
        .Items({
            GroupBox("State", IDC_STATIC, 5, 3, 130, 62),
            LText("", IDC_LINK_STATUS, 10, 14, 120, 48),
            LText("Link quality:", IDC_STATIC, 5, 70, 60, 8),
            LText("", IDC_QUALITY_TEXT, 68, 70, 67, 8),
            Control("", IDC_QUALITY_BAR, PROGRESS_CLASS, kBar, 5, 80, 130, 10),
            LText("Signal level:", IDC_STATIC, 5, 95, 60, 8),
            LText("", IDC_SIGNAL_TEXT, 68, 95, 67, 8),
            Control("", IDC_SIGNAL_BAR, PROGRESS_CLASS, kBar, 5, 105, 130, 10),
            LText("Rate (Mbit/s):", IDC_STATIC, 5, 120, 60, 8),
            LText("", IDC_LINK_RATE, 68, 120, 67, 8),
            LText("Channel:", IDC_STATIC, 5, 131, 60, 8),
            LText("", IDC_LINK_CHANNEL, 68, 131, 67, 8),
            LText("Octets sent:", IDC_STATIC, 5, 142, 60, 8),
            LText("", IDC_TX_OCTETS, 68, 142, 67, 8),
            LText("Octets received:", IDC_STATIC, 5, 153, 60, 8),
            LText("", IDC_RX_OCTETS, 68, 153, 67, 8),
            PushButton("&Rescan", IDC_RESCAN, 5, 180, 60, 14),
            PushButton("Turn radio &off", IDC_RADIO_SWITCH, 70, 180, 65, 14),
        });
}

}  // namespace hvw::hvxwres
