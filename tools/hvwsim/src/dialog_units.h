#pragma once

// Dialog units to pixels, by the base units of the 8-point dialog font at 96 dots per inch:
// 6 pixels across and 13 down, so a horizontal unit is a quarter of 6 pixels and a vertical
// one an eighth of 13. Each edge is mapped on its own and rounded, as MapDialogRect does.

#include "rgb_image.h"
#include "win32/resource_dialog.h"

namespace hvw::hvwsim {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

// MulDiv's rounding: to the nearest, halves away from zero.
inline constexpr int ScaleRounded(int value, int numerator, int denominator) {
    const int product = value * numerator;
    return product >= 0 ? (product + denominator / 2) / denominator
                        : -((-product + denominator / 2) / denominator);
}

inline constexpr int HorizontalPixels(int units) {
    return ScaleRounded(units, kBaseUnitX, 4);
}
inline constexpr int VerticalPixels(int units) {
    return ScaleRounded(units, kBaseUnitY, 8);
}

inline PixelRect DialogRectPixels(const win32::DialogRect& rect) {
    return {HorizontalPixels(rect.x), VerticalPixels(rect.y), HorizontalPixels(rect.x + rect.cx),
            VerticalPixels(rect.y + rect.cy)};
}

}  // namespace hvw::hvwsim
