/*
 * Provides the colour, rectangle and pixel buffer that pictures are drawn with. RgbImage keeps its
 * pixels in one packed byte array, and pixel reads, writes and row access all find their place
 * through Offset. Rectangles are half open, so a width is a plain subtraction and neighbours can
 * share an edge without overlapping. Neither type checks coordinates, so callers stay within
 * Bounds, for which PixelRect's Contains and Intersect can be used.
 */
#pragma once

// A picture in memory: rows of 8-bit red, green and blue from the top left, and the rectangles
// the drawing code places things in.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hvw::hvwsim {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Colour&) const = default;
};

// Right and bottom are the first column and row outside.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Reversed edges count as empty too, which is how Intersect and Inset report that nothing is
    // left.
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Edges may coincide, so a rectangle contains itself.
    bool Contains(const PixelRect& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right &&
               inner.bottom <= bottom;
    }
    // Insetting a 4 pixel wide rectangle at 0 by 3 gives left 3 and right 1, which is Empty. A
    // negative value grows the rectangle.
    PixelRect Inset(int by) const { return {left + by, top + by, right - by, bottom - by}; }
    // Rectangles that do not meet give reversed edges: columns 0 to 10 and 20 to 30 yield left 20
    // and right 10. Check Empty before using Width or Height.
    PixelRect Intersect(const PixelRect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    bool operator==(const PixelRect&) const = default;
};

class RgbImage {
  public:
    RgbImage() = default;
    RgbImage(int width, int height, Colour fill)
        : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * height * 3) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Set(x, y, fill);
            }
        }
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelRect Bounds() const { return {0, 0, width_, height_}; }

    // The coordinates must lie inside Bounds; the index into the vector is not checked, and Set
    // has the same rule.
    Colour At(int x, int y) const {
        const std::size_t at = Offset(x, y);
        return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
    }
    void Set(int x, int y, Colour colour) {
        const std::size_t at = Offset(x, y);
        rgb_[at] = colour.red;
        rgb_[at + 1] = colour.green;
        rgb_[at + 2] = colour.blue;
    }
    // One row of width * 3 bytes.
    const std::uint8_t* Row(int y) const { return rgb_.data() + Offset(0, y); }

    bool operator==(const RgbImage&) const = default;

  private:
    // Rows follow each other without padding. In an image 10 wide, pixel (2, 1) starts at (1 * 10
    // + 2) * 3 = 36. The cast comes first so that the product is formed in size_t and not in int.
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * width_ + x) * 3;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace hvw::hvwsim
