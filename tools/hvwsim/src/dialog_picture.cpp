/*
 * Turns a described dialog into a picture: its styles choose a frame, the frame's room is added
 * around the client area, and the frame and then the controls are painted on one canvas.
 * DrawDialog works in two passes, first placing each visible control in picture coordinates, then
 * painting the placed list backwards. RoomFor and PaintFrame share the frame's geometry without
 * checking each other, so a change of a frame's size has to be made in both.
 */
#include "dialog_picture.h"

#include <algorithm>

#include "canvas.h"
#include "classic_look.h"
#include "control_painters.h"
#include "dialog_units.h"
#include "png_writer.h"
#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

enum class FrameKind { Page, Window, Border, None };

// Room around the client area, pixels on each side.
struct FrameRoom {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A page sits this far inside the outer edge of its tab control's body.
constexpr int kPageMargin = 4;
// With the margin, a page's room at the top comes to 2 + 18 + 4 = 24 pixels, against 4 on the
// other sides.
constexpr int kPageTop = 2 + look::kTabHeight;

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so it is compared whole; a non-zero test would
// take a merely bordered dialog for a captioned one. A child without the full caption gets no
// frame, whatever other border styles it has.
FrameKind FrameOf(const ShownDialog& dialog) {
    if ((dialog.style & WS_CHILD) != 0) {
        return (dialog.style & WS_CAPTION) == WS_CAPTION ? FrameKind::Page : FrameKind::None;
    }
    if ((dialog.style & WS_CAPTION) == WS_CAPTION) {
        return FrameKind::Window;
    }
    const bool framed =
        (dialog.style & (DS_MODALFRAME | WS_DLGFRAME | WS_BORDER | WS_THICKFRAME)) != 0 ||
        (dialog.ex_style & WS_EX_DLGMODALFRAME) != 0;
    return framed ? FrameKind::Border : FrameKind::None;
}

FrameRoom RoomFor(const ShownDialog& dialog, FrameKind frame) {
    constexpr int f = look::kDialogFrame;
    switch (frame) {
        case FrameKind::Page:
            return {kPageMargin, kPageTop + kPageMargin, kPageMargin, kPageMargin};
        case FrameKind::Window: {
            // The top room is 3 + 18 + 1 = 22 pixels without a menu bar and 41 with one.
            const int menu = dialog.menu_bar.empty() ? 0 : look::kMenuBarHeight;
            return {f, f + look::kCaptionHeight + look::kCaptionGap + menu, f, f};
        }
        case FrameKind::Border:
            return {f, f, f, f};
        case FrameKind::None:
            break;
    }
    return {};
}

// Multiplies before dividing, since the integer quotient alone would mostly be zero. Halfway
// through 100 steps, the caption's colours 0, 0, 128 and 16, 132, 208 give 8, 66, 168. A bar one
// pixel wide has zero steps, which max turns into 1 to avoid dividing by zero.
Colour Blend(Colour from, Colour to, int step, int steps) {
    const auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a + (b - a) * step / std::max(steps, 1));
    };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

// Draws the outer two of the frame's three pixels; the third keeps the face colour the picture was
// filled with.
void PaintWindowFrame(Canvas& canvas, const PixelRect& outer) {
    canvas.Bevel(outer, look::kFace, look::kDarkShadow);
    canvas.Bevel(outer.Inset(1), look::kHighlight, look::kShadow);
}

// The caption's text (not bold: our narrow glyphs would run together) and, with a system menu,
// the close button at its right.
void PaintCaption(Canvas& canvas, const ShownDialog& dialog, const PixelRect& bar) {
    for (int x = bar.left; x < bar.right; ++x) {
        canvas.VerticalLine(
            x, bar.top, bar.bottom,
            Blend(look::kCaptionStart, look::kCaptionEnd, x - bar.left, bar.Width() - 1));
    }
    // For a bar ending at 100 the text may run to 98; with a close button, which then spans 82 to
    // 98, it stops at 80.
    int text_right = bar.right - 2;
    if ((dialog.style & WS_SYSMENU) != 0) {
        const PixelRect button{bar.right - 2 - look::kCaptionButtonWidth, bar.top + 2,
                               bar.right - 2, bar.top + 2 + look::kCaptionButtonHeight};
        canvas.Fill(button, look::kFace);
        canvas.RaisedEdge(button);
        // Each row has to stay 8 characters long, the width passed, or the rows after it shift
        // sideways.
        canvas.Mask(button.left + 4, button.top + 3, 8,
                    "##....##"
                    ".##..##."
                    "..####.."
                    "...##..."
                    "..####.."
                    ".##..##."
                    "##....##",
                    look::kText);
        text_right = button.left - 2;
    }
    canvas.Lines({Plain(dialog.caption)}, {bar.left + 2, bar.top + 2, text_right, bar.bottom},
                 Align::Left, Ink{look::kCaptionText, false});
}

void PaintMenuBar(Canvas& canvas, const ShownDialog& dialog, const PixelRect& bar) {
    canvas.Fill(bar, look::kFace);
    int x = bar.left;
    for (const std::string& item : dialog.menu_bar) {
        const TextLine text = WithMnemonic(item);
        canvas.Text(x + look::kMenuItemPadding, bar.top + (bar.Height() - kLineHeight) / 2, text,
                    Ink{look::kText, false});
        // Padding counts on both sides, so an item 24 pixels wide moves the next one on by 36.
        x += TextWidth(text) + 2 * look::kMenuItemPadding;
    }
}

void PaintFrame(Canvas& canvas, const ShownDialog& dialog, FrameKind frame, const PixelRect& whole,
                const PixelRect& client) {
    switch (frame) {
        case FrameKind::Page: {
            // The page's surroundings are drawn by the tab control's own painter, from a temporary
            // control whose single, selected tab is the caption.
            ShownControl sheet;
            sheet.items = {dialog.caption};
            sheet.selection = 0;
            PaintTabControl(canvas, sheet, whole);
            break;
        }
        case FrameKind::Window: {
            PaintWindowFrame(canvas, whole);
            const int inner = look::kDialogFrame;
            const PixelRect bar{whole.left + inner, whole.top + inner, whole.right - inner,
                                whole.top + inner + look::kCaptionHeight};
            PaintCaption(canvas, dialog, bar);
            if (!dialog.menu_bar.empty()) {
                // Measured up from the client area, so the bar fills exactly the room RoomFor
                // added and leaves the gap under the caption free.
                PaintMenuBar(canvas, dialog,
                             {bar.left, client.top - look::kMenuBarHeight, bar.right, client.top});
            }
            break;
        }
        case FrameKind::Border:
            PaintWindowFrame(canvas, whole);
            break;
        case FrameKind::None:
            break;
    }
}

void PaintControl(Canvas& canvas, const ShownControl& control, ControlKind kind,
                  const PixelRect& rect) {
    switch (kind) {
        case ControlKind::PushButton:
            return PaintPushButton(canvas, control, rect);
        case ControlKind::CheckBox:
            return PaintCheckBox(canvas, control, rect);
        case ControlKind::RadioButton:
            return PaintRadioButton(canvas, control, rect);
        case ControlKind::GroupBox:
            return PaintGroupBox(canvas, control, rect);
        case ControlKind::Text:
            return PaintText(canvas, control, rect);
        case ControlKind::Icon:
            return PaintIcon(canvas, control, rect);
        case ControlKind::Shape:
            return PaintShape(canvas, control, rect);
        case ControlKind::Edit:
            return PaintEdit(canvas, control, rect);
        case ControlKind::ComboBox:
            return PaintComboBox(canvas, control, rect);
        case ControlKind::ListBox:
            return PaintListBox(canvas, control, rect);
        case ControlKind::ListView:
            return PaintListView(canvas, control, rect);
        case ControlKind::ProgressBar:
            return PaintProgressBar(canvas, control, rect);
        case ControlKind::TabControl:
            return PaintTabControl(canvas, control, rect);
        case ControlKind::UpDown:
            return PaintUpDown(canvas, control, rect);
        case ControlKind::ScrollBar:
            return PaintScrollBar(canvas, control, rect);
        case ControlKind::Other:
            return PaintOther(canvas, control, rect);
    }
}

}  // namespace

DialogPicture DrawDialog(const ShownDialog& dialog) {
    const FrameKind frame = FrameOf(dialog);
    const FrameRoom room = RoomFor(dialog, frame);
    // A negative size counts as zero, which leaves just the frame.
    const int client_width = std::max(0, HorizontalPixels(dialog.width));
    const int client_height = std::max(0, VerticalPixels(dialog.height));
    DialogPicture picture;
    picture.image = RgbImage(room.left + client_width + room.right,
                             room.top + client_height + room.bottom, look::kFace);
    picture.client = {room.left, room.top, room.left + client_width, room.top + client_height};
    // The canvas takes its first clip from the image's bounds, so the image must have its final
    // size by now. The frame has to be painted before the loop below narrows the clip to the
    // client area.
    Canvas canvas(picture.image);
    PaintFrame(canvas, dialog, frame, picture.image.Bounds(), picture.client);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ShownControl& control = dialog.controls[i];
        if (!control.visible) {
            continue;
        }
        // Control rectangles are relative to the client area; in a window without a menu bar,
        // pixel (10, 10) becomes (13, 32).
        PixelRect placed = DialogRectPixels(control.rect);
        placed = {placed.left + room.left, placed.top + room.top, placed.right + room.left,
                  placed.bottom + room.top};
        const ControlKind kind = KindOf(control);
        // Hidden controls are skipped, so a position in this list can differ from the template's;
        // the stored index leads back to the right control.
        picture.controls.push_back({i, control.id, kind, DrawnRect(control, kind, placed)});
    }
    // The first control is on top, so the last is painted first.
    for (auto placed = picture.controls.rbegin(); placed != picture.controls.rend(); ++placed) {
        // ClipTo replaces the previous clip, so each control gets its own, and one reaching past
        // the client area cannot paint over the frame. The recorded rectangle stays unclipped.
        canvas.ClipTo(placed->rect.Intersect(picture.client));
        PaintControl(canvas, dialog.controls[placed->index], placed->kind, placed->rect);
    }
    return picture;
}

std::vector<std::uint8_t> DialogPng(const ShownDialog& dialog) {
    return EncodePng(DrawDialog(dialog).image);
}

}  // namespace hvw::hvwsim
