/*
 * Estimates how wide dialog texts are and compares control rectangles, returning each problem as a
 * sentence and an empty list when there is none. LayoutFaults checks each item alone and then
 * against the later ones; its text check goes from TextFits through LinesOf and WrappedLines down
 * to TextWidth, which turns pixels into dialog units. MnemonicFaults and RadioGroupFaults work on
 * the order of the items instead of their positions. Nothing is kept between calls.
 */
#include "resource_checks/layout_checks.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "win32/resource_styles.h"

namespace hvw::resource_checks {
namespace {

using win32::DialogItem;
using win32::DialogRect;
using win32::DialogTemplate;

// Stands for a line count no control can hold. Times kLineHeight it is 8388608, which still fits
// an int and is far above any 16-bit height.
constexpr int kNoFit = 1 << 20;
constexpr int kLineHeight = 8;
constexpr int kClosedComboHeight = 12;
constexpr int kCheckBoxRoom = 12;
constexpr int kButtonMargin = 4;
constexpr int kGroupBoxMargin = 8;

// Pixels at 96 dots per inch, near enough to the 8-point dialog font for a layout check.
int PixelWidth(char c) {
    constexpr std::string_view kWidth2 = "ijl',.:;!|";
    constexpr std::string_view kWidth3 = " frtI()[]/-\"";
    constexpr std::string_view kWidth4 = "Jckszvxy*";
    constexpr std::string_view kWidth6 = "ABCDEHKNPRSUVXY&";
    constexpr std::string_view kWidth7 = "GOQ";
    constexpr std::string_view kWidth8 = "mwM";
    constexpr std::string_view kWidth9 = "W%@";
    for (auto [set, width] : {std::pair{kWidth2, 2},
                              {kWidth3, 3},
                              {kWidth4, 4},
                              {kWidth6, 6},
                              {kWidth7, 7},
                              {kWidth8, 8},
                              {kWidth9, 9}}) {
        if (set.find(c) != std::string_view::npos) {
            return width;
        }
    }
    // Characters in none of the sets, such as digits, 'a' and 'F', count as 5.
    return 5;
}

// A dialog unit is a quarter of the font's average width over the letters a-z and A-Z.
double PixelsPerFourUnits() {
    int total = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        total += PixelWidth(c) + PixelWidth(static_cast<char>(c - 'a' + 'A'));
    }
    // The table adds up to 269 pixels for the 52 letters, so four units are about 5.17 pixels.
    return total / 52.0;
}

// Drops the '&' and copies the character after it without looking at it, so "&File" becomes "File"
// and "A && B" becomes "A & B". A '&' at the very end has nothing to mark and is kept.
std::string WithoutMnemonics(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

std::string Describe(const DialogItem& item) {
    std::string name = "control " + std::to_string(item.id);
    if (!item.text.IsOrdinal() && !item.text.Name().empty()) {
        name += " \"" + item.text.Name() + "\"";
    }
    return name;
}

bool IsClass(const DialogItem& item, WORD atom) {
    return item.window_class == win32::NameOrOrdinal(atom);
}

bool IsGroupBox(const DialogItem& item) {
    // The button kind is a number in the low bits and not a set of flags, so it is masked out and
    // compared whole.
    return IsClass(item, kButtonClassAtom) && (item.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsRadioButton(const DialogItem& item) {
    const DWORD kind = item.style & BS_TYPEMASK;
    return IsClass(item, kButtonClassAtom) &&
           (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

// A drop-down combo box's rectangle includes its list; closed it is one line high.
DialogRect VisibleRect(const DialogItem& item) {
    DialogRect rect = item.rect;
    // The low two bits hold the combo box kind. The kind whose list is always shown keeps its full
    // rectangle.
    const DWORD kind = item.style & 0x3;
    if (IsClass(item, kComboBoxClassAtom) && (kind == CBS_DROPDOWN || kind == CBS_DROPDOWNLIST)) {
        rect.cy = std::min<SHORT>(rect.cy, kClosedComboHeight);
    }
    return rect;
}

bool Intersect(const DialogRect& a, const DialogRect& b) {
    // The comparisons are strict, so controls that only touch do not overlap: one from 0 to 50 and
    // one starting at 50 are fine.
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

bool Contains(const DialogRect& outer, const DialogRect& inner) {
    // Shared edges count as inside.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// Wraps each part between line breaks on its own and adds up the lines; an empty part still takes
// one. The sum stops at kNoFit, so it can't grow past what callers may multiply by the line
// height.
int LinesOf(std::string_view text, int width) {
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines += std::max(1, WrappedLines(text.substr(start, end - start), width));
        if (end == std::string_view::npos || lines >= kNoFit) {
            return std::min(lines, kNoFit);
        }
        start = end + 1;
    }
}

// Whether the text fits, for the controls that show their text themselves.
bool TextFits(const DialogItem& item) {
    const std::string* raw = &item.text.Name();
    if (item.text.IsOrdinal() || raw->empty()) {
        return true;
    }
    const DialogRect& r = item.rect;
    if (IsClass(item, kStaticClassAtom)) {
        const DWORD kind = item.style & SS_TYPEMASK;
        const std::string text = (item.style & SS_NOPREFIX) ? *raw : WithoutMnemonics(*raw);
        if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) {
            // Two lines need a control at least 16 units high.
            return LinesOf(text, r.cx) * kLineHeight <= r.cy;
        }
        // These kinds do not wrap, so the whole text must fit on one line.
        if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE) {
            return TextWidth(text) <= r.cx && r.cy >= kLineHeight;
        }
        return true;
    }
    // Only static controls and buttons are measured; other classes, and buttons that show a
    // picture, pass.
    if (!IsClass(item, kButtonClassAtom) || (item.style & (BS_ICON | BS_BITMAP)) != 0) {
        return true;
    }
    const std::string text = WithoutMnemonics(*raw);
    const bool multiline = (item.style & BS_MULTILINE) != 0;
    switch (item.style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            if (multiline) {
                return LinesOf(text, r.cx - kButtonMargin) * kLineHeight <= r.cy - 2;
            }
            // The margin is for the button's border: a one-line button must be 4 units wider than
            // its text and at least 10 high.
            return TextWidth(text) + kButtonMargin <= r.cx && r.cy >= kLineHeight + 2;
        case BS_GROUPBOX:
            return TextWidth(text) + kGroupBoxMargin <= r.cx;
        // Check boxes and radio buttons come here; their mark takes kCheckBoxRoom from the width.
        default:
            if (multiline) {
                return LinesOf(text, r.cx - kCheckBoxRoom) * kLineHeight <= r.cy;
            }
            return TextWidth(text) + kCheckBoxRoom <= r.cx && r.cy >= kLineHeight;
    }
}

// The letter after a single '&', or 0.
char MnemonicOf(const DialogItem& item) {
    const std::string& text = item.text.Name();
    if (item.text.IsOrdinal() || (IsClass(item, kStaticClassAtom) && (item.style & SS_NOPREFIX))) {
        return 0;
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                // Lower case, so that "&Save" and "&size" count as the same letter.
                return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
            }
            // Skips the second '&' of a pair, which would otherwise seem to mark the letter after
            // it.
            ++i;
        }
    }
    return 0;
}

}  // namespace

int TextWidth(std::string_view text) {
    int pixels = 0;
    for (char c : WithoutMnemonics(text)) {
        pixels += PixelWidth(c);
    }
    const double units = pixels * 4 / PixelsPerFourUnits();
    // Rounds up, so a text is not taken to be narrower than it is: "OK" is 13 pixels, about 10.05
    // units, and counts as 11.
    return static_cast<int>(units + 0.999);
}

// Fills each line with as many words as fit before starting the next. "Use the key" at width 24
// takes two lines, since "Use the" measures exactly 24 and the third word no longer fits.
int WrappedLines(std::string_view text, int width) {
    int lines = 1;
    std::string line;
    std::size_t start = 0;
    // The last word sets start to one past the text's size, which ends the loop. An empty text
    // still goes round once and counts as one line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        // Also catches a negative width, left when a control is narrower than its margin: even an
        // empty word is then too wide.
        if (TextWidth(word) > width) {
            return kNoFit;
        }
        const std::string candidate =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        if (TextWidth(candidate) <= width) {
            line = candidate;
        } else {
            ++lines;
            line = std::string(word);
        }
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> LayoutFaults(const DialogTemplate& dialog) {
    std::vector<std::string> faults;
    // Item positions are relative to the dialog, so its own position is left out.
    const DialogRect whole{0, 0, dialog.rect.cx, dialog.rect.cy};
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
        const DialogItem& item = dialog.items[i];
        const DialogRect rect = VisibleRect(item);
        if (rect.cx <= 0 || rect.cy <= 0 || !Contains(whole, rect)) {
            faults.push_back(Describe(item) + " does not lie inside the dialog");
        }
        if (!TextFits(item)) {
            faults.push_back(Describe(item) + ": its text does not fit");
        }
        // Starting after i compares each pair once.
        for (std::size_t j = i + 1; j < dialog.items.size(); ++j) {
            const DialogItem& other = dialog.items[j];
            const DialogRect other_rect = VisibleRect(other);
            if (!Intersect(rect, other_rect)) {
                continue;
            }
            // Either item may be the group box, since the frame can come before or after its
            // contents. A control that crosses the frame's edge is not framed and counts as an
            // overlap.
            const bool framed = (IsGroupBox(item) && Contains(rect, other_rect)) ||
                                (IsGroupBox(other) && Contains(other_rect, rect));
            if (!framed) {
                faults.push_back(Describe(item) + " overlaps " + Describe(other));
            }
        }
    }
    return faults;
}

std::vector<std::string> MnemonicFaults(const DialogTemplate& dialog) {
    std::vector<std::string> faults;
    std::string seen;
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
        const DialogItem& item = dialog.items[i];
        const char mnemonic = MnemonicOf(item);
        if (mnemonic == 0) {
            continue;
        }
        // The fault is reported for the later item, not for the one that had the letter first.
        if (seen.find(mnemonic) != std::string::npos) {
            faults.push_back(Describe(item) + ": its mnemonic is taken");
        }
        seen += mnemonic;
        const bool label = IsClass(item, kStaticClassAtom) || IsGroupBox(item);
        // A label can't take the focus, so its mnemonic goes on to the next item; a label at the
        // end of the list has none.
        if (label && (i + 1 == dialog.items.size() || !(dialog.items[i + 1].style & WS_TABSTOP))) {
            faults.push_back(Describe(item) + ": no control follows it to take the focus");
        }
    }
    return faults;
}

// The list of ids must not be empty, because its first entry is read to find where the group
// starts.
std::vector<std::string> RadioGroupFaults(const DialogTemplate& dialog,
                                          const std::vector<int>& group_ids) {
    const auto first =
        std::find_if(dialog.items.begin(), dialog.items.end(),
                     [&](const DialogItem& item) { return item.id == group_ids.front(); });
    if (first == dialog.items.end()) {
        return {"radio group " + std::to_string(group_ids.front()) + " is missing"};
    }
    if ((first->style & WS_GROUP) == 0) {
        return {Describe(*first) + " does not start a group"};
    }
    std::vector<std::string> faults;
    std::vector<int> members;
    for (auto it = first; it != dialog.items.end(); ++it) {
        // The first button has WS_GROUP itself, so the end of the group is looked for only after
        // it.
        if (it != first && (it->style & WS_GROUP) != 0) {
            break;
        }
        if (!IsRadioButton(*it)) {
            faults.push_back(Describe(*it) + " is in a radio group but is no radio button");
        }
        members.push_back(it->id);
    }
    // Compares order as well as content, so the ids must be given in item order. A stray control
    // is also among the members, so it gives this fault besides its own.
    if (members != group_ids) {
        faults.push_back("radio group " + std::to_string(group_ids.front()) +
                         " does not hold exactly its buttons");
    }
    return faults;
}

}  // namespace hvw::resource_checks
