/*
 * Computes the controls and size of a message box from its caption, text, icon and buttons. Text
 * and icon are measured in pixels and converted to dialog units, in which all positions are then
 * worked out. The order matters: the icon fixes where the text starts, the text and icon fix where
 * the button row goes, and the widest part fixes the box's width, which centres the buttons.
 */
#include "message_box_layout.h"

#include <algorithm>

#include "canvas.h"
#include "classic_look.h"
#include "dialog_units.h"
#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

// In dialog units of the 8-point font.
constexpr int kMargin = 7;
constexpr int kIconGap = 8;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kTextPixels = 400;
// Beside the caption's text: its close button and the frame's edges.
constexpr int kCaptionRoomPixels = look::kCaptionButtonWidth + 8 + 2 * look::kDialogFrame;

// The text's id Windows gives a box, and its icon's.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;

// Pixels to whole dialog units, rounded up so that what was measured fits.
int UnitsAcross(int pixels) {
    // Four units make one base width. With a base of 6, say, 10 pixels give (40 + 5) / 6 = 7
    // units, where plain division would give 6 and cut the text.
    return (pixels * 4 + kBaseUnitX - 1) / kBaseUnitX;
}
int UnitsDown(int pixels) {
    return (pixels * 8 + kBaseUnitY - 1) / kBaseUnitY;
}

// Adds the child and visible styles that each control here needs, so callers pass only what sets
// theirs apart.
ShownControl Item(WORD atom, int id, DWORD style, win32::DialogRect rect, std::string text) {
    ShownControl control;
    control.window_class = win32::NameOrOrdinal(atom);
    control.style = WS_CHILD | WS_VISIBLE | style;
    control.id = id;
    control.rect = rect;
    control.text = std::move(text);
    return control;
}

}  // namespace

ShownDialog LayOutMessageBox(const MessageBoxFace& face) {
    ShownDialog box;
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    box.ex_style = WS_EX_DLGMODALFRAME;
    box.caption = face.caption;

    // Without an icon these values stand: the text begins at the margin and a zero icon height has
    // no effect on the sums below.
    int text_left = kMargin;
    int icon_height = 0;
    if (face.icon) {
        const int across = UnitsAcross(face.icon->width);
        icon_height = UnitsDown(face.icon->height);
        ShownControl icon = Item(
            kStaticClassAtom, kIconId, SS_ICON,
            {kMargin, kMargin, static_cast<SHORT>(across), static_cast<SHORT>(icon_height)}, {});
        icon.icon = face.icon;
        box.controls.push_back(std::move(icon));
        text_left += across + kIconGap;
    }
    const std::vector<TextLine> lines = WrapLines(Plain(face.text), CharsIn(kTextPixels));
    int widest = 0;
    for (const TextLine& line : lines) {
        widest = std::max(widest, TextWidth(line));
    }
    const int text_width = UnitsAcross(widest) + 1;
    const int text_height = UnitsDown(static_cast<int>(lines.size()) * kLineHeight);
    // A short text stands level with the middle of the icon.
    const int text_top = kMargin + std::max(0, (icon_height - text_height) / 2);
    box.controls.push_back(Item(kStaticClassAtom, kTextId, SS_LEFT | SS_NOPREFIX,
                                {static_cast<SHORT>(text_left), static_cast<SHORT>(text_top),
                                 static_cast<SHORT>(text_width), static_cast<SHORT>(text_height)},
                                face.text));

    const int count = static_cast<int>(face.buttons.size());
    // Gaps lie only between buttons: two take 2 * 50 + 4 = 104 units, and none take 0 because the
    // gap count is held at zero.
    const int row_width = count * kButtonWidth + std::max(0, count - 1) * kButtonGap;
    const int caption_width = UnitsAcross(TextWidth(Plain(face.caption)) + kCaptionRoomPixels);
    const int width =
        std::max({text_left + text_width + kMargin, row_width + 2 * kMargin, caption_width});
    // The row clears whichever reaches lower. An icon 20 units high ends at 27; text 8 high beside
    // it starts at 13 and ends at 21, so the row starts at 34 and the box is 34 + 14 + 7 = 55
    // high.
    const int row_top = std::max(kMargin + icon_height, text_top + text_height) + kMargin;
    int x = (width - row_width) / 2;
    for (const MessageBoxButton& button : face.buttons) {
        box.controls.push_back(
            Item(kButtonClassAtom, button.id,
                 WS_TABSTOP | (button.is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                 {static_cast<SHORT>(x), static_cast<SHORT>(row_top), kButtonWidth, kButtonHeight},
                 button.text));
        x += kButtonWidth + kButtonGap;
    }
    box.width = static_cast<SHORT>(width);
    box.height = static_cast<SHORT>(row_top + kButtonHeight + kMargin);
    return box;
}

}  // namespace hvw::hvwsim
