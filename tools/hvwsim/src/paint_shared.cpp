// What several painters share: where a control is drawn, its border, scroll bars and the
// buttons with arrows on them.

#include <algorithm>

#include "classic_look.h"
#include "control_painters.h"
#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

// A solid triangle pointing the arrow's way, `depth` rows from its base to its tip, centred
// in the box.
void PaintArrow(Canvas& canvas, const PixelRect& box, Arrow arrow, int depth, Colour colour) {
    const int base = 2 * depth - 1;
    const bool vertical = arrow == Arrow::Up || arrow == Arrow::Down;
    const int across = vertical ? box.Width() : box.Height();
    const int along = vertical ? box.Height() : box.Width();
    const int start_across = (across - base) / 2;
    const int start_along = (along - depth) / 2;
    for (int row = 0; row < depth; ++row) {
        // Row 0 is the base.
        const bool tip_first = arrow == Arrow::Up || arrow == Arrow::Left;
        const int at = start_along + (tip_first ? depth - 1 - row : row);
        for (int i = row; i < base - row; ++i) {
            const int a = start_across + i;
            if (vertical) {
                canvas.Point(box.left + a, box.top + at, colour);
            } else {
                canvas.Point(box.left + at, box.top + a, colour);
            }
        }
    }
}

}  // namespace

PixelRect DrawnRect(const ShownControl& control, ControlKind kind, const PixelRect& placed) {
    if (kind == ControlKind::Icon && control.icon) {
        return {placed.left, placed.top, placed.left + control.icon->width,
                placed.top + control.icon->height};
    }
    if (kind == ControlKind::ComboBox && (control.style & 0x3) != CBS_SIMPLE) {
        return {placed.left, placed.top, placed.right,
                placed.top + std::min(placed.Height(), look::kClosedComboHeight)};
    }
    return placed;
}

// In a dialog of the 3-D look a plain border is drawn sunken, as a client edge is.
PixelRect PaintBorder(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    if ((control.style & WS_BORDER) != 0 || (control.ex_style & WS_EX_CLIENTEDGE) != 0) {
        canvas.SunkenEdge(rect);
        return rect.Inset(2);
    }
    if ((control.ex_style & WS_EX_STATICEDGE) != 0) {
        canvas.Bevel(rect, look::kShadow, look::kHighlight);
        return rect.Inset(1);
    }
    return rect;
}

void PaintArrowButton(Canvas& canvas, const PixelRect& rect, Arrow arrow, bool enabled) {
    canvas.Fill(rect, look::kFace);
    canvas.RaisedEdge(rect);
    const PixelRect inside = rect.Inset(2);
    const int room = std::min(inside.Width(), inside.Height());
    const int depth = room >= 10 ? 4 : room >= 6 ? 3 : 2;
    if (!enabled) {
        PaintArrow(canvas, {inside.left + 1, inside.top + 1, inside.right + 1, inside.bottom + 1},
                   arrow, depth, look::kHighlight);
    }
    PaintArrow(canvas, inside, arrow, depth, enabled ? look::kText : look::kShadow);
}

// Buttons at both ends, square where there is room, and the checkered track between them;
// the thumb sits at the start of an enabled one.
void PaintScrollBarIn(Canvas& canvas, const PixelRect& rect, bool vertical, bool enabled) {
    const int thickness = vertical ? rect.Width() : rect.Height();
    const int length = vertical ? rect.Height() : rect.Width();
    const int button = std::min(thickness, length / 2);
    PixelRect first = rect;
    PixelRect last = rect;
    PixelRect track = rect;
    if (vertical) {
        first.bottom = rect.top + button;
        last.top = rect.bottom - button;
        track = {rect.left, first.bottom, rect.right, last.top};
    } else {
        first.right = rect.left + button;
        last.left = rect.right - button;
        track = {first.right, rect.top, last.left, rect.bottom};
    }
    for (int y = track.top; y < track.bottom; ++y) {
        for (int x = track.left; x < track.right; ++x) {
            canvas.Point(x, y, (x + y) % 2 == 0 ? look::kHighlight : look::kFace);
        }
    }
    PaintArrowButton(canvas, first, vertical ? Arrow::Up : Arrow::Left, enabled);
    PaintArrowButton(canvas, last, vertical ? Arrow::Down : Arrow::Right, enabled);
    const int track_length = vertical ? track.Height() : track.Width();
    if (enabled && track_length >= thickness) {
        PixelRect thumb = track;
        if (vertical) {
            thumb.bottom = track.top + thickness;
        } else {
            thumb.right = track.left + thickness;
        }
        canvas.Fill(thumb, look::kFace);
        canvas.RaisedEdge(thumb);
    }
}

}  // namespace hvw::hvwsim
