#pragma once

// Texts laid out in lines of the fixed-width pixel font: the '&' that marks a mnemonic taken
// out and remembered as an underline, and words broken onto lines of a given width.

#include <string>
#include <string_view>
#include <vector>

namespace hvw::hvwsim {

struct TextLine {
    std::string text;
    // Index into `text` of the underlined character, or -1.
    int underline = -1;

    bool operator==(const TextLine&) const = default;
};

// "&&" stands for one '&'; the '&' before any other character underlines it.
TextLine WithMnemonic(std::string_view text);
TextLine Plain(std::string_view text);

// Breaks at blanks (and at line breaks, "\r\n" or "\n") into lines of at most `max_chars`
// characters; a word longer than a line stands on a line of its own. The underline follows
// its character.
std::vector<TextLine> WrapLines(const TextLine& text, int max_chars);
// Breaks at line breaks only.
std::vector<TextLine> SplitLines(const TextLine& text);

}  // namespace hvw::hvwsim
