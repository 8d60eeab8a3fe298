#pragma once

// Drawing on a picture inside a clip rectangle: fills, lines, the raised and sunken edges of
// the classic look, masks, icon pictures and lines of text in the pixel font.

#include <string_view>
#include <vector>

#include "pixel_font.h"
#include "rgb_image.h"
#include "text_layout.h"
#include "win32/resource_picture.h"

namespace hvw::hvwsim {

// How a text is inked: a disabled control's text is gray with a white copy one pixel down and
// to the right, as if pressed into the face.
struct Ink {
    Colour colour;
    bool embossed = false;
};

enum class Align { Left, Centre, Right };

class Canvas {
  public:
    explicit Canvas(RgbImage& image) : image_(image), clip_(image.Bounds()) {}

    // Nothing is drawn outside the rectangle (nor outside the picture) until the next clip.
    void ClipTo(const PixelRect& rect) { clip_ = rect.Intersect(image_.Bounds()); }

    void Point(int x, int y, Colour colour);
    void Fill(const PixelRect& rect, Colour colour);
    void HorizontalLine(int left, int right, int y, Colour colour);
    void VerticalLine(int x, int top, int bottom, Colour colour);
    // A one-pixel outline, its top and left in one colour and its bottom and right in another.
    void Bevel(const PixelRect& rect, Colour top_left, Colour bottom_right);
    void Outline(const PixelRect& rect, Colour colour) { Bevel(rect, colour, colour); }
    // Two pixels: a button's or window's edge, and an edit's or list's sunken one.
    void RaisedEdge(const PixelRect& rect);
    void SunkenEdge(const PixelRect& rect);
    // A gray line with a white one beside it, below and to the right.
    void EtchedFrame(const PixelRect& rect);

    // A mask of rows `width` characters long one after the other, '#' for ink, from (x, y).
    void Mask(int x, int y, int width, std::string_view rows, Colour colour);
    void DrawPicture(int x, int y, const win32::Picture& picture);

    // A line's top left at (x, y); its underline too.
    void Text(int x, int y, const TextLine& line, const Ink& ink);
    // Lines from the top of `box`, each placed across the box as aligned, none of it outside.
    void Lines(const std::vector<TextLine>& lines, const PixelRect& box, Align align,
               const Ink& ink);

  private:
    void TextInColour(int x, int y, const TextLine& line, Colour colour);

    RgbImage& image_;
    PixelRect clip_;
};

inline int TextWidth(const TextLine& line) {
    return static_cast<int>(line.text.size()) * kGlyphAdvance;
}

// How many characters of the pixel font a width holds.
inline int CharsIn(int width) {
    return width / kGlyphAdvance;
}

}  // namespace hvw::hvwsim
