// Push buttons, check boxes, radio buttons and group boxes.

#include <string_view>

#include "classic_look.h"
#include "control_painters.h"
#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

// A radio button's circle: 'O' its outer ring, 'I' its inner one, 'w' the white inside. The
// half of each ring toward the top left is the dark one, as light falls from there.
constexpr std::string_view kRadioShape =
    "....OOOO...."
    "..OOIIIIOO.."
    ".OIIwwwwIIO."
    ".OIwwwwwwIO."
    "OIwwwwwwwwIO"
    "OIwwwwwwwwIO"
    "OIwwwwwwwwIO"
    "OIwwwwwwwwIO"
    ".OIwwwwwwIO."
    ".OIIwwwwIIO."
    "..OOIIIIOO.."
    "....OOOO....";

// Only BS_MULTILINE wraps the caption to the width. Otherwise the width is ignored, and a long
// caption may be wider than its box.
std::vector<TextLine> ButtonLines(const ShownControl& control, int width) {
    const TextLine text = WithMnemonic(control.text);
    return (control.style & BS_MULTILINE) != 0 ? WrapLines(text, CharsIn(width)) : SplitLines(text);
}

// The lines centred up and down in the box.
PixelRect CentredBox(const std::vector<TextLine>& lines, const PixelRect& box) {
    const int height = static_cast<int>(lines.size()) * kLineHeight;
    // Only the top moves, since drawing starts there. When the lines are taller than the box the
    // offset is negative and the text begins above it, overflowing on both sides.
    return {box.left, box.top + (box.Height() - height) / 2, box.right, box.bottom};
}

void PaintCheckMark(Canvas& canvas, const ShownControl& control, const PixelRect& box) {
    canvas.SunkenEdge(box);
    // An indeterminate box shares the gray look of a disabled one: face colour inside and a gray
    // mark, even while the control is enabled.
    const bool plain = control.enabled && control.check != CheckState::Indeterminate;
    canvas.Fill(box.Inset(2), plain ? look::kWindow : look::kFace);
    if (control.check == CheckState::Unchecked) {
        return;
    }
    // Seven rows of seven, matching the width passed. The offset of 3 clears the two-pixel sunken
    // edge and leaves one pixel of space.
    canvas.Mask(box.left + 3, box.top + 3, 7,
                "......#"
                ".....##"
                "#...###"
                "##.###."
                "#####.."
                ".###..."
                "..#....",
                plain ? look::kText : look::kGrayText);
}

void PaintRadioMark(Canvas& canvas, const ShownControl& control, const PixelRect& box) {
    for (int y = 0; y < look::kRadioButtonSize; ++y) {
        for (int x = 0; x < look::kRadioButtonSize; ++x) {
            // Splits the square along its rising diagonal. At a size of 12, the ring pixel at (4,
            // 0) sums to 4, below 11, and is dark, while (7, 11) sums to 18 and is light.
            const bool toward_light = x + y < look::kRadioButtonSize - 1;
            // The rows of the shape are joined without separators, so this index holds only while
            // kRadioButtonSize equals its row length of 12.
            switch (kRadioShape[y * look::kRadioButtonSize + x]) {
                case 'O':
                    canvas.Point(box.left + x, box.top + y,
                                 toward_light ? look::kShadow : look::kHighlight);
                    break;
                case 'I':
                    canvas.Point(box.left + x, box.top + y,
                                 toward_light ? look::kDarkShadow : look::kFace);
                    break;
                case 'w':
                    canvas.Point(box.left + x, box.top + y,
                                 control.enabled ? look::kWindow : look::kFace);
                    break;
                // Dots are not painted, leaving the background that PaintMarkWithText filled in.
                default:
                    break;
            }
        }
    }
    // Comes after the loop, whose white inside would otherwise cover the dot. Any state but
    // unchecked shows it.
    if (control.check != CheckState::Unchecked) {
        // Four pixels wide at offset 4, so a 12-pixel circle has 4 pixels left on each side.
        canvas.Mask(box.left + 4, box.top + 4, 4,
                    ".##."
                    "####"
                    "####"
                    ".##.",
                    control.enabled ? look::kText : look::kGrayText);
    }
}

// A check box or radio button: its mark at one side, centred up and down, its text beside it.
template <typename PaintMark>
void PaintMarkWithText(Canvas& canvas, const ShownControl& control, const PixelRect& rect,
                       int mark_size, PaintMark paint_mark) {
    // Must come first, as neither the text nor the radio mark fills the area around it.
    canvas.Fill(rect, look::kFace);
    const bool text_first = (control.style & BS_LEFTTEXT) != 0;
    const int mark_left = text_first ? rect.right - mark_size : rect.left;
    // A 12-pixel mark in a control 20 high starts 4 pixels down.
    const int mark_top = rect.top + (rect.Height() - mark_size) / 2;
    paint_mark(canvas, control,
               PixelRect{mark_left, mark_top, mark_left + mark_size, mark_top + mark_size});
    // Taken off whichever side holds the mark, so the text keeps the same gap in both layouts.
    const int room = mark_size + look::kMarkTextGap;
    const PixelRect text_box = text_first
                                   ? PixelRect{rect.left, rect.top, rect.right - room, rect.bottom}
                                   : PixelRect{rect.left + room, rect.top, rect.right, rect.bottom};
    const std::vector<TextLine> lines = ButtonLines(control, text_box.Width());
    canvas.Lines(lines, CentredBox(lines, text_box), Align::Left, TextInk(control));
}

}  // namespace

// Shared by the painters here, so that disabled captions look alike on push buttons, marks and
// group boxes.
Ink TextInk(const ShownControl& control) {
    return control.enabled ? Ink{look::kText, false} : Ink{look::kGrayText, true};
}

void PaintPushButton(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    canvas.Fill(rect, look::kFace);
    PixelRect edge = rect;
    // The button type is a number in the low bits, not a flag, so it is masked and compared whole.
    // Testing the bit alone would also match other types, such as BS_AUTOCHECKBOX, which is 3.
    if ((control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        canvas.Outline(rect, look::kDarkShadow);
        // Makes room for the outline, so a default button's contents sit 3 pixels inside its
        // rectangle instead of 2.
        edge = rect.Inset(1);
    }
    canvas.RaisedEdge(edge);
    const PixelRect inside = edge.Inset(2);
    if ((control.style & (BS_ICON | BS_BITMAP)) != 0) {
        if (control.icon) {
            // A picture larger than the space gets a negative offset and stays centred, reaching
            // past the edges.
            canvas.DrawPicture(inside.left + (inside.Width() - control.icon->width) / 2,
                               inside.top + (inside.Height() - control.icon->height) / 2,
                               *control.icon);
        }
        // Returns even without a picture, so the caption is not drawn on a button of these styles.
        return;
    }
    const std::vector<TextLine> lines = ButtonLines(control, inside.Width());
    canvas.Lines(lines, CentredBox(lines, inside), Align::Centre, TextInk(control));
}

void PaintCheckBox(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    PaintMarkWithText(canvas, control, rect, look::kCheckBoxSize, PaintCheckMark);
}

void PaintRadioButton(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    PaintMarkWithText(canvas, control, rect, look::kRadioButtonSize, PaintRadioMark);
}

// The frame runs through the middle of the label's line; the label covers it.
void PaintGroupBox(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    // Starting half a line down keeps the label's upper half inside the control's rectangle.
    canvas.EtchedFrame({rect.left, rect.top + kLineHeight / 2, rect.right, rect.bottom});
    const TextLine label = WithMnemonic(control.text);
    // Without a label the frame stays unbroken.
    if (label.text.empty()) {
        return;
    }
    const int x = rect.left + look::kGroupLabelIndent;
    // Clears a gap in the frame already drawn, from 2 pixels before the label to 1 after it. The
    // text must follow, or this fill would erase it.
    canvas.Fill({x - 2, rect.top, x + TextWidth(label) + 1, rect.top + kLineHeight}, look::kFace);
    canvas.Text(x, rect.top, label, TextInk(control));
}

}  // namespace hvw::hvwsim
