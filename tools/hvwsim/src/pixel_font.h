#pragma once

// Our own small fixed-width bitmap font for the printable ASCII characters, in place of the
// 8-point dialog font: cells 5 pixels wide in lines 13 pixels high, capitals 7 pixels tall.

namespace hvw::hvwsim {

inline constexpr int kGlyphAdvance = 5;
inline constexpr int kLineHeight = 13;
// A glyph's 9 rows start this far below the top of its line: 7 for capitals and digits, then 2
// for descenders.
inline constexpr int kGlyphTop = 3;
inline constexpr int kGlyphRows = 9;
// The row of a line that a mnemonic's underline takes, just below the baseline.
inline constexpr int kUnderlineRow = 11;

// Whether the glyph of `c` has ink at column x (0-4) and row y (0-8) of its cell. A character
// outside printable ASCII draws as '?'.
bool GlyphInk(char c, int x, int y);

}  // namespace hvw::hvwsim
