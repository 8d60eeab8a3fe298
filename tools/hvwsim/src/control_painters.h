#pragma once

// One painter for each kind of control: each draws the control into its rectangle in pixels,
// the canvas already clipped to it. DrawnRect says where that rectangle is, which for a few
// kinds is not the template's: an icon takes its own size, a closed combo box one line.

#include "canvas.h"
#include "control_kind.h"
#include "shown_dialog.h"

namespace hvw::hvwsim {

PixelRect DrawnRect(const ShownControl& control, ControlKind kind, const PixelRect& placed);

// A text's ink: black, or embossed gray when the control is disabled.
Ink TextInk(const ShownControl& control);

void PaintPushButton(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintCheckBox(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintRadioButton(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintGroupBox(Canvas& canvas, const ShownControl& control, const PixelRect& rect);

void PaintText(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintIcon(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintShape(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintEdit(Canvas& canvas, const ShownControl& control, const PixelRect& rect);

void PaintComboBox(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintListBox(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintListView(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintTabControl(Canvas& canvas, const ShownControl& control, const PixelRect& rect);

void PaintProgressBar(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintUpDown(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintScrollBar(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintOther(Canvas& canvas, const ShownControl& control, const PixelRect& rect);

// Pieces painters share: a control's border when its style asks for one (it returns what is
// inside), a scroll bar, and the arrows on buttons.
PixelRect PaintBorder(Canvas& canvas, const ShownControl& control, const PixelRect& rect);
void PaintScrollBarIn(Canvas& canvas, const PixelRect& rect, bool vertical, bool enabled);
enum class Arrow { Up, Down, Left, Right };
void PaintArrowButton(Canvas& canvas, const PixelRect& rect, Arrow arrow, bool enabled);

}  // namespace hvw::hvwsim
