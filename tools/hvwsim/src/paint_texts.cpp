// Statics (texts, icons and shapes) and edits.

#include <string>

#include "classic_look.h"
#include "control_painters.h"
#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

// Expects a style already masked with SS_TYPEMASK, since static types are numbers rather than
// flags. Every type other than SS_CENTER and SS_RIGHT is set to the left.
Align TextAlign(DWORD kind) {
    return kind == SS_CENTER ? Align::Centre : kind == SS_RIGHT ? Align::Right : Align::Left;
}

// Unlike the static types, these are separate bits and may both be set; centring then wins.
Align EditAlign(DWORD style) {
    return (style & ES_CENTER) != 0  ? Align::Centre
           : (style & ES_RIGHT) != 0 ? Align::Right
                                     : Align::Left;
}

// Tests the first eight characters, so a class such as RichEdit20W counts too. The length check
// rejects shorter names, and a class given by ordinal is never a rich edit.
bool IsRichEdit(const ShownControl& control) {
    const std::string& name = control.window_class.Name();
    return !control.window_class.IsOrdinal() && name.size() >= 8 &&
           win32::SameName(name.substr(0, 8), "RichEdit");
}

// A multi-line edit wraps its text unless it scrolls sideways.
std::vector<TextLine> EditLines(const ShownControl& control, const TextLine& text, int width) {
    // A single-line edit yields exactly one line, whatever its length or width.
    if ((control.style & ES_MULTILINE) == 0) {
        return {text};
    }
    // Either style is enough to turn wrapping off, and the width then plays no part.
    if ((control.style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0) {
        return SplitLines(text);
    }
    return WrapLines(text, CharsIn(width));
}

}  // namespace

void PaintText(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    canvas.Fill(rect, look::kFace);
    PixelRect box = rect;
    if ((control.style & SS_SUNKEN) != 0) {
        canvas.Bevel(rect, look::kShadow, look::kHighlight);
        box = rect.Inset(1);
    }
    // With SS_NOPREFIX an ampersand is ordinary text; without it, it marks the mnemonic.
    const TextLine text =
        (control.style & SS_NOPREFIX) != 0 ? Plain(control.text) : WithMnemonic(control.text);
    // The other style bits share this word, so the type has to be masked out before it is
    // compared.
    const DWORD kind = control.style & SS_TYPEMASK;
    const bool wraps = kind != SS_LEFTNOWORDWRAP && kind != SS_SIMPLE;
    // The width is taken from box, after the sunken edge has been allowed for, so wrapped lines
    // fit between the edges.
    const std::vector<TextLine> lines =
        wraps ? WrapLines(text, CharsIn(box.Width())) : SplitLines(text);
    // Only a text that comes to one line is centred: in a box 33 high it moves down (33 - 13) / 2
    // = 10 pixels. Longer texts stay at the top.
    if ((control.style & SS_CENTERIMAGE) != 0 && lines.size() == 1) {
        box.top += (box.Height() - kLineHeight) / 2;
    }
    canvas.Lines(lines, box, TextAlign(kind), TextInk(control));
}

void PaintIcon(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    canvas.Fill(rect, look::kFace);
    // A control without a picture still gets its background. DrawnRect sizes an icon control to
    // its picture, so the fill and the picture cover the same area.
    if (control.icon) {
        canvas.DrawPicture(rect.left, rect.top, *control.icon);
    }
}

void PaintShape(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    // The types are exclusive numbers, so a switch on the masked value works where bit tests would
    // confuse them.
    switch (control.style & SS_TYPEMASK) {
        case SS_BLACKRECT:
            canvas.Fill(rect, look::kDarkShadow);
            break;
        case SS_GRAYRECT:
            canvas.Fill(rect, look::kShadow);
            break;
        case SS_WHITERECT:
            canvas.Fill(rect, look::kHighlight);
            break;
        case SS_BLACKFRAME:
            canvas.Outline(rect, look::kDarkShadow);
            break;
        case SS_GRAYFRAME:
            canvas.Outline(rect, look::kShadow);
            break;
        case SS_WHITEFRAME:
            canvas.Outline(rect, look::kHighlight);
            break;
        case SS_ETCHEDHORZ:
            // A shadow line with a highlight line right after it looks like a groove. It lies at
            // the top of the rectangle, whose height plays no part.
            canvas.HorizontalLine(rect.left, rect.right, rect.top, look::kShadow);
            canvas.HorizontalLine(rect.left, rect.right, rect.top + 1, look::kHighlight);
            break;
        case SS_ETCHEDVERT:
            canvas.VerticalLine(rect.left, rect.top, rect.bottom, look::kShadow);
            canvas.VerticalLine(rect.left + 1, rect.top, rect.bottom, look::kHighlight);
            break;
        default:
            // Takes SS_ETCHEDFRAME and any type not listed above.
            canvas.EtchedFrame(rect);
            break;
    }
}

// A read-only or disabled edit shows the dialog's face behind its text, as Windows gives it.
void PaintEdit(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    // This decides the background alone. The ink depends on enabled, so a read-only edit keeps
    // normal text on the grey face.
    const bool writable = control.enabled && (control.style & ES_READONLY) == 0;
    PixelRect inside = PaintBorder(canvas, control, rect);
    canvas.Fill(inside, writable ? look::kWindow : look::kFace);
    // One asterisk for each byte of the text: a six-byte password shows six.
    const std::string shown =
        (control.style & ES_PASSWORD) != 0 ? std::string(control.text.size(), '*') : control.text;
    PixelRect box{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom};
    std::vector<TextLine> lines = EditLines(control, Plain(shown), box.Width());
    const bool multi_line = (control.style & ES_MULTILINE) != 0;
    // Counts whole rows only: 39 pixels hold three rows of 13, and 38 hold two.
    const int rows_shown = box.Height() / kLineHeight;
    const bool overflows = static_cast<int>(lines.size()) > rows_shown;
    // A plain edit with WS_VSCROLL keeps its bar even when the text fits, and the bar is then
    // drawn disabled. A rich edit shows one only when its text overflows.
    if (multi_line && (control.style & WS_VSCROLL) != 0 && (!IsRichEdit(control) || overflows)) {
        const PixelRect bar{inside.right - look::kScrollBarWidth, inside.top, inside.right,
                            inside.bottom};
        PaintScrollBarIn(canvas, bar, true, control.enabled && overflows);
        box.right = bar.left - 1;
        // The bar has narrowed the box, so the text is wrapped again; the earlier lines could run
        // under the bar.
        lines = EditLines(control, Plain(shown), box.Width());
    }
    canvas.Lines(lines, box, EditAlign(control.style),
                 Ink{control.enabled ? look::kText : look::kGrayText, false});
}

}  // namespace hvw::hvwsim
