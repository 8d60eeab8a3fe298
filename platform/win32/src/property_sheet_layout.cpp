// The sheet's own template: a tab control round the pages with OK, Cancel, Apply Now and Help
// below, or, for a wizard, the page (under a band of header titles in the wizard-97 style) with
// Back, Next, Finish, Cancel and Help. Sizes in dialog units.

#include "property_sheet_state.h"
#include "win32/resource_script.h"

namespace hvw::win32 {
namespace {

// SheetTemplate and PageArea both build on these sizes, so a change moves the frame and the pages
// in it together.
constexpr SHORT kMargin = 7;
constexpr SHORT kTabInset = 4;
constexpr SHORT kTabHeader = 14;
constexpr SHORT kButtonWidth = 50;
constexpr SHORT kButtonHeight = 14;
constexpr SHORT kButtonGap = 4;
constexpr SHORT kHeaderBand = 30;

struct Button {
    const char* text;
    int id;
    bool shown;
};

// Buttons right-aligned in one row, the first of `buttons` leftmost.
void AddButtonRow(DialogTemplate& sheet, const std::vector<Button>& buttons, SHORT y, SHORT width) {
    // Works from the right edge leftwards. With a width of 200 the last button starts at 200 - 7 -
    // 50 = 143 and the one before it at 143 - 4 - 50 = 89.
    SHORT x = width - kMargin;
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
        x -= kButtonWidth;
        DialogItem item = PushButton(button->text, button->id, x, y, kButtonWidth, kButtonHeight);
        // A button that is not shown is still created and keeps its place in the row, so the
        // others do not shift and SetWizardButtons can show Finish later.
        if (!button->shown) {
            item.Without(WS_VISIBLE);
        }
        sheet.items.push_back(item);
        x -= kButtonGap;
    }
}

bool WithHeader(const PROPSHEETHEADERA& header) {
    // PSH_HEADER has no effect without the wizard-97 style.
    return (header.dwFlags & PSH_WIZARD97) && (header.dwFlags & PSH_HEADER);
}

}  // namespace

DialogTemplate SheetTemplate(const PROPSHEETHEADERA& header, SizeInUnits page,
                             const std::string& caption) {
    const bool wizard = (header.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0;
    const bool help = (header.dwFlags & PSH_HASHELP) != 0;
    DialogTemplate sheet =
        Dialog(0, 0, 0, 0)
            .Style(DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU)
            .Caption(caption)
            .Font(8, "MS Sans Serif");
    if (wizard) {
        const SHORT top = WithHeader(header) ? kHeaderBand : 0;
        const SHORT width = page.cx;
        // For a page of 200 by 100 under a header band, the buttons start at 30 + 100 + 7 = 137
        // and the sheet is 137 + 14 + 7 = 158 high.
        const SHORT buttons_y = top + page.cy + kMargin;
        if (top != 0) {
            sheet.items.push_back(
                LText("", ID_WIZARD_HEADER_TITLE, kMargin, 4, width - 2 * kMargin, 10));
            sheet.items.push_back(
                LText("", ID_WIZARD_HEADER_SUBTITLE, kMargin * 2, 15, width - 3 * kMargin, 12));
        }
        AddButtonRow(sheet,
                     {{"< &Back", ID_WIZBACK, true},
                      {"&Next >", ID_WIZNEXT, true},
                      {"Finish", ID_WIZFINISH, (header.dwFlags & PSH_WIZARDHASFINISH) != 0},
                      {"Cancel", IDCANCEL, true},
                      {"Help", IDHELP, help}},
                     buttons_y, width);
        sheet.rect =
            DialogRect{0, 0, width, static_cast<SHORT>(buttons_y + kButtonHeight + kMargin)};
        return sheet;
    }
    // For the same page without a wizard, the tab control is 208 by 118, the sheet is 222 wide,
    // the buttons start at 132 and the height is 153.
    const SHORT tab_width = page.cx + 2 * kTabInset;
    const SHORT tab_height = page.cy + kTabHeader + kTabInset;
    const SHORT width = tab_width + 2 * kMargin;
    const SHORT buttons_y = kMargin + tab_height + kMargin;
    // The pages are siblings lying over the tab control, and WS_CLIPSIBLINGS keeps it from
    // painting across them.
    sheet.items.push_back(Control("", ID_PROPSHEET_TAB, WC_TABCONTROL, WS_TABSTOP | WS_CLIPSIBLINGS,
                                  kMargin, kMargin, tab_width, tab_height));
    AddButtonRow(sheet,
                 {{"OK", IDOK, true},
                  {"Cancel", IDCANCEL, true},
                  {"&Apply", ID_APPLY_NOW, (header.dwFlags & PSH_NOAPPLYNOW) == 0},
                  {"Help", IDHELP, help}},
                 buttons_y, width);
    sheet.rect = DialogRect{0, 0, width, static_cast<SHORT>(buttons_y + kButtonHeight + kMargin)};
    return sheet;
}

RECT PageArea(HWND sheet, const SheetState& state) {
    RECT area{};
    if (state.Wizard()) {
        // The title control exists only when SheetTemplate reserved the band, so its presence
        // tells whether the page starts below one.
        const bool header = GetDlgItem(sheet, ID_WIZARD_HEADER_TITLE) != 0;
        area = RECT{0, header ? kHeaderBand : 0, state.page_size.cx,
                    (header ? kHeaderBand : 0) + state.page_size.cy};
    } else {
        // A page of 200 by 100 spans (11, 21) to (211, 121), inside the tab control's frame.
        area = RECT{kMargin + kTabInset, kMargin + kTabHeader,
                    kMargin + kTabInset + state.page_size.cx,
                    kMargin + kTabHeader + state.page_size.cy};
    }
    // Turns dialog units into pixels by the sheet's own font, so `sheet` must be a dialog.
    MapDialogRect(sheet, &area);
    return area;
}

}  // namespace hvw::win32
