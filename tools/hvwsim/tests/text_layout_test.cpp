/*
 * Checks how dialog text is prepared for drawing on a character grid, and that the pixel font's
 * characters can be told apart. The layout tests are tables of inputs and expected TextLine
 * values, whose second member is the index of the underlined character, or -1 for none. The font
 * test compares glyphs with one another, not with stored pictures.
 */
#include "text_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "pixel_font.h"

namespace hvw::hvwsim {
namespace {

TEST(Mnemonics, AnAmpersandUnderlinesTheNextCharacterAndTwoStandForOne) {
    struct Case {
        const char* text;
        TextLine line;
    };
    // The index counts in the text left after the ampersands are resolved: "Fish && &chips"
    // becomes "Fish & chips", with the c at 7.
    const std::vector<Case> cases = {
        {"&Apply", {"Apply", 0}},
        {"Po&wer saving:", {"Power saving:", 2}},
        {"Fish && &chips", {"Fish & chips", 7}},
        {"No mnemonic", {"No mnemonic", -1}},
        {"Trailing &", {"Trailing &", -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithMnemonic(c.text), c.line) << c.text;
    }
    EXPECT_EQ(Plain("&Apply"), (TextLine{"&Apply", -1}));
}

TEST(Wrapping, BreaksAtBlanksAndLineBreaksAndTheUnderlineFollowsItsCharacter) {
    struct Case {
        TextLine text;
        int width;
        std::vector<TextLine> lines;
    };
    // Width 12 just holds "Network name". The blank at the break is dropped, so "(SSID):" starts
    // at 13 and underline 15 becomes 2 there. A word wider than the limit stays whole on its own
    // line.
    const std::vector<Case> cases = {
        {{"Network name (SSID):", 8}, 12, {{"Network name", 8}, {"(SSID):", -1}}},
        {{"Network name (SSID):", 15}, 12, {{"Network name", -1}, {"(SSID):", 2}}},
        {{"fits", -1}, 4, {{"fits", -1}}},
        {{"a verylongword b", -1}, 4, {{"a", -1}, {"verylongword", -1}, {"b", -1}}},
        {{"one\r\ntwo\nthree four", -1}, 20, {{"one", -1}, {"two", -1}, {"three four", -1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width), c.lines) << c.text.text;
    }
    // The line break takes up one position, so c at index 4 becomes 0.
    EXPECT_EQ(SplitLines({"a b\nc", 4}), (std::vector<TextLine>{{"a b", -1}, {"c", 0}}));
}

// A glyph copied onto the wrong character would make two characters look alike.
TEST(PixelFont, EveryPrintableCharacterHasAGlyphOfItsOwn) {
    std::set<std::vector<bool>> seen;
    for (char c = ' '; c <= '~'; ++c) {
        std::vector<bool> cells;
        for (int y = 0; y < kGlyphRows; ++y) {
            for (int x = 0; x < kGlyphAdvance; ++x) {
                cells.push_back(GlyphInk(c, x, y));
            }
        }
        const bool blank = std::find(cells.begin(), cells.end(), true) == cells.end();
        EXPECT_EQ(blank, c == ' ') << "'" << c << "'";
        EXPECT_TRUE(seen.insert(cells).second) << "'" << c << "' looks like another character";
    }
}

}  // namespace
}  // namespace hvw::hvwsim
