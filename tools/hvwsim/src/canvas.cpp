/*
 * Draws shapes, pictures and text by setting single pixels of an image. Drawing ends in Point or
 * Fill, which apply the clip rectangle, so the other methods may compute positions outside it.
 * Rectangles include their left and top edges and exclude right and bottom. Text goes from Lines
 * through Text to TextInColour, which asks the font for each pixel of a glyph.
 */
#include "canvas.h"

#include "classic_look.h"
#include "pixel_font.h"

namespace hvw::hvwsim {

void Canvas::Point(int x, int y, Colour colour) {
    if (clip_.Contains(x, y)) {
        image_.Set(x, y, colour);
    }
}

void Canvas::Fill(const PixelRect& rect, Colour colour) {
    // Cutting the rectangle first keeps the loops to visible pixels; if nothing remains, they
    // don't run.
    const PixelRect inside = rect.Intersect(clip_);
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            image_.Set(x, y, colour);
        }
    }
}

void Canvas::HorizontalLine(int left, int right, int y, Colour colour) {
    Fill({left, y, right, y + 1}, colour);
}

void Canvas::VerticalLine(int x, int top, int bottom, Colour colour) {
    Fill({x, top, x + 1, bottom}, colour);
}

void Canvas::Bevel(const PixelRect& rect, Colour top_left, Colour bottom_right) {
    if (rect.Empty()) {
        return;
    }
    // The first two lines stop one pixel short, leaving the top right and bottom left corners to
    // the second colour. For a rectangle 4 wide and 3 high, the top line covers x 0 to 2 and the
    // right line takes x 3 over all three rows.
    HorizontalLine(rect.left, rect.right - 1, rect.top, top_left);
    VerticalLine(rect.left, rect.top, rect.bottom - 1, top_left);
    HorizontalLine(rect.left, rect.right, rect.bottom - 1, bottom_right);
    VerticalLine(rect.right - 1, rect.top, rect.bottom, bottom_right);
}

void Canvas::RaisedEdge(const PixelRect& rect) {
    Bevel(rect, look::kHighlight, look::kDarkShadow);
    Bevel(rect.Inset(1), look::kFace, look::kShadow);
}

void Canvas::SunkenEdge(const PixelRect& rect) {
    Bevel(rect, look::kShadow, look::kHighlight);
    Bevel(rect.Inset(1), look::kDarkShadow, look::kFace);
}

void Canvas::EtchedFrame(const PixelRect& rect) {
    // The white outline, shifted by one pixel, goes first so that the gray one wins where they
    // cross. Both are a pixel smaller than the rectangle and so stay inside it.
    Outline({rect.left + 1, rect.top + 1, rect.right, rect.bottom}, look::kHighlight);
    Outline({rect.left, rect.top, rect.right - 1, rect.bottom - 1}, look::kShadow);
}

void Canvas::Mask(int x, int y, int width, std::string_view rows, Colour colour) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == '#') {
            const int at = static_cast<int>(i);
            // With a width of 7, character 9 lands in column 2 of row 1. The width must not be 0
            // when there are rows.
            Point(x + at % width, y + at / width, colour);
        }
    }
}

void Canvas::DrawPicture(int x, int y, const win32::Picture& picture) {
    // Both the stated height and the number of rows present limit the loop, so a picture with
    // fewer rows than its height is not read past its end.
    for (int row = 0; row < picture.height && row < static_cast<int>(picture.rows.size()); ++row) {
        const std::string& letters = picture.rows[row];
        for (int column = 0; column < static_cast<int>(letters.size()); ++column) {
            // A letter without a palette colour leaves the pixel below untouched, which makes it
            // transparent.
            if (const auto colour = win32::PaletteColour(letters[column])) {
                Point(x + column, y + row, {colour->red, colour->green, colour->blue});
            }
        }
    }
}

void Canvas::TextInColour(int x, int y, const TextLine& line, Colour colour) {
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const int cell = x + static_cast<int>(i) * kGlyphAdvance;
        for (int row = 0; row < kGlyphRows; ++row) {
            for (int column = 0; column < kGlyphAdvance; ++column) {
                if (GlyphInk(line.text[i], column, row)) {
                    Point(cell + column, y + kGlyphTop + row, colour);
                }
            }
        }
    }
    // A negative index means no underline. Otherwise it is the position of the underlined
    // character, and the line stops one pixel short of the next cell.
    if (line.underline >= 0) {
        const int cell = x + line.underline * kGlyphAdvance;
        HorizontalLine(cell, cell + kGlyphAdvance - 1, y + kUnderlineRow, colour);
    }
}

void Canvas::Text(int x, int y, const TextLine& line, const Ink& ink) {
    // The light copy goes first, so the text itself covers it where the two overlap.
    if (ink.embossed) {
        TextInColour(x + 1, y + 1, line, look::kHighlight);
    }
    TextInColour(x, y, line, ink.colour);
}

void Canvas::Lines(const std::vector<TextLine>& lines, const PixelRect& box, Align align,
                   const Ink& ink) {
    const PixelRect outer_clip = clip_;
    clip_ = clip_.Intersect(box);
    int y = box.top;
    for (const TextLine& line : lines) {
        int x = box.left;
        if (align == Align::Centre) {
            x = box.left + (box.Width() - TextWidth(line)) / 2;
        } else if (align == Align::Right) {
            x = box.right - TextWidth(line);
        }
        Text(x, y, line, ink);
        y += kLineHeight;
    }
    clip_ = outer_clip;
}

}  // namespace hvw::hvwsim
