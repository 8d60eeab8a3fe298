// Progress bars, up-down buttons, scroll bars and controls of a class the picture does not
// know.

#include <algorithm>

#include "classic_look.h"
#include "control_painters.h"
#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

// How much of `length` the position fills.
int FilledLength(const ShownControl& control, int length) {
    const int range = control.range_high - control.range_low;
    if (range <= 0) {
        return 0;
    }
    const int done = std::clamp(control.position - control.range_low, 0, range);
    return static_cast<int>(static_cast<long long>(length) * done / range);
}

}  // namespace

// The bar fills from the left (from the bottom when vertical), smooth or in blocks two
// thirds as long as the bar is thick with a two-pixel gap between them.
void PaintProgressBar(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    PixelRect inside = PaintBorder(canvas, control, rect);
    if (inside == rect) {
        canvas.Bevel(rect, look::kShadow, look::kHighlight);
        inside = rect.Inset(1);
    }
    canvas.Fill(inside, look::kFace);
    const PixelRect bar = inside.Inset(1);
    const bool vertical = (control.style & PBS_VERTICAL) != 0;
    const int filled = FilledLength(control, vertical ? bar.Height() : bar.Width());
    const bool smooth = (control.style & PBS_SMOOTH) != 0;
    const int thickness = vertical ? bar.Width() : bar.Height();
    const int block = smooth ? filled : std::max(2, thickness * 2 / 3);
    const int step = smooth ? std::max(filled, 1) : block + 2;
    for (int done = 0; done < filled; done += step) {
        const int end = std::min(done + block, vertical ? bar.Height() : bar.Width());
        if (vertical) {
            canvas.Fill({bar.left, bar.bottom - end, bar.right, bar.bottom - done},
                        look::kSelection);
        } else {
            canvas.Fill({bar.left + done, bar.top, bar.left + end, bar.bottom}, look::kSelection);
        }
    }
}

void PaintUpDown(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    if ((control.style & UDS_HORZ) != 0) {
        const int middle = rect.left + rect.Width() / 2;
        PaintArrowButton(canvas, {rect.left, rect.top, middle, rect.bottom}, Arrow::Left,
                         control.enabled);
        PaintArrowButton(canvas, {middle, rect.top, rect.right, rect.bottom}, Arrow::Right,
                         control.enabled);
        return;
    }
    const int middle = rect.top + rect.Height() / 2;
    PaintArrowButton(canvas, {rect.left, rect.top, rect.right, middle}, Arrow::Up, control.enabled);
    PaintArrowButton(canvas, {rect.left, middle, rect.right, rect.bottom}, Arrow::Down,
                     control.enabled);
}

void PaintScrollBar(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    PaintScrollBarIn(canvas, rect, (control.style & SBS_VERT) != 0, control.enabled);
}

void PaintOther(Canvas& canvas, const ShownControl&, const PixelRect& rect) {
    canvas.SunkenEdge(rect);
    canvas.Fill(rect.Inset(2), look::kWindow);
}

}  // namespace hvw::hvwsim
