/*
 * Prepares text for drawing in a fixed-width font. Mnemonic marks are first turned into an
 * underline index, then the text is split at line breaks, and each resulting line is wrapped at
 * blanks. The cutting goes through one helper that moves the underline along with its character.
 */
#include "text_layout.h"

#include <cstddef>

namespace hvw::hvwsim {
namespace {

// Part [from, to) of a line, with its underline when it falls inside.
TextLine Slice(const TextLine& line, std::size_t from, std::size_t to) {
    TextLine part{line.text.substr(from, to - from), -1};
    // With [5, 9) an underline at 7 becomes 2, while one at 9 belongs to a later part.
    if (line.underline >= static_cast<int>(from) && line.underline < static_cast<int>(to)) {
        part.underline = line.underline - static_cast<int>(from);
    }
    return part;
}

void WrapOneLine(const TextLine& line, std::size_t max_chars, std::vector<TextLine>& out) {
    const std::string& text = line.text;
    std::size_t start = 0;
    while (true) {
        // Blanks after a break are dropped, but those that open the original line stay as its
        // indent.
        while (start < text.size() && text[start] == ' ' && start > 0) {
            ++start;
        }
        if (text.size() - start <= max_chars) {
            out.push_back(Slice(line, start, text.size()));
            return;
        }
        // The last blank that leaves the line within the width, or else the end of the word.
        std::size_t cut = text.rfind(' ', start + max_chars);
        // rfind may run back to a blank at or before the start, which would give an empty line.
        // For "ab cd ef" at width 5 it finds index 5, giving "ab cd" and "ef".
        if (cut == std::string::npos || cut <= start) {
            cut = text.find(' ', start + max_chars);
            if (cut == std::string::npos) {
                out.push_back(Slice(line, start, text.size()));
                return;
            }
        }
        out.push_back(Slice(line, start, cut));
        start = cut + 1;
    }
}

}  // namespace

TextLine WithMnemonic(std::string_view text) {
    TextLine line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An '&' at the very end has nothing to mark and is kept as text.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') {
                // The size before the append is the index the letter will get; a later mark
                // replaces an earlier one.
                line.underline = static_cast<int>(line.text.size());
            }
        }
        line.text += text[i];
    }
    return line;
}

TextLine Plain(std::string_view text) {
    return TextLine{std::string(text), -1};
}

std::vector<TextLine> SplitLines(const TextLine& text) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.text.find('\n', start);
        std::size_t stop = end == std::string::npos ? text.text.size() : end;
        // The test against start keeps an empty line from looking at the character before it.
        if (stop > start && text.text[stop - 1] == '\r') {
            --stop;
        }
        lines.push_back(Slice(text, start, stop));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::vector<TextLine> WrapLines(const TextLine& text, int max_chars) {
    std::vector<TextLine> lines;
    for (const TextLine& line : SplitLines(text)) {
        // The width is raised to 1 before the cast, since a negative one would turn into a huge
        // unsigned number.
        WrapOneLine(line, static_cast<std::size_t>(max_chars < 1 ? 1 : max_chars), lines);
    }
    return lines;
}

}  // namespace hvw::hvwsim
