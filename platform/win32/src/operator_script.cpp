/*
 * Parses an operator script into a list of actions, one for each line that is neither blank nor a
 * '#' comment. A line is split into words, an optional leading time is taken off, the verb is
 * found in a table that also gives its word counts, and the remaining words are checked by verb. A
 * bad line throws OperatorScriptError with its number, so the caller gets the whole script or
 * nothing. The parsers for durations, keys and buttons report failure with an empty optional
 * instead, and the line checks turn that into an error.
 */
#include "win32/operator_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "upper_case.h"

namespace hvw::win32 {
namespace {

// `quoted` outlives the quotes themselves because it changes the meaning: a quoted word is never
// read as a time, a verb or a control id.
struct Word {
    std::string text;
    bool quoted = false;
};

// A quote opens a quoted word only at the start of a word; in the middle of a bare word it is an
// ordinary character. A closing quote ends the word even without a blank after it, so "a"b gives
// two words.
std::vector<Word> SplitWords(std::string_view line, int number) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // The cast matters because isspace is undefined for negative values, which a plain char
        // may hold for non-ASCII text.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            for (++i;; ++i) {
                if (i >= line.size()) {
                    throw OperatorScriptError(number, "a quoted word is not closed");
                }
                if (line[i] == '"') {
                    // A doubled quote stands for one quote inside the word, so "say ""hi"""
                    // becomes say "hi".
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        word.text += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                word.text += line[i];
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// A bare #12 is the control id 12. Anything else is the control's text, including "#12" in quotes,
// a lone # and #12a.
ControlRef ControlOf(const Word& word) {
    int id = 0;
    const std::string& text = word.text;
    if (!word.quoted && text.size() > 1 && text[0] == '#') {
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
        // from_chars stops quietly at the first character that does not fit, so the end must be
        // compared as well to reject trailing text.
        if (error == std::errc() && end == text.data() + text.size()) {
            return {id, {}};
        }
    }
    return {std::nullopt, text};
}

struct VerbShape {
    const char* name;
    OperatorVerb verb;
    std::size_t least;  // words after the verb
    std::size_t most;
    bool window_and_control;  // the first two words name a window and a control
};

// The counts leave out the time and the verb but include the window and control words. A click,
// for example, takes a window, a control and at most one word more.
constexpr VerbShape kVerbs[] = {
    {"type", OperatorVerb::kType, 3, 3, true},
    {"pick", OperatorVerb::kPick, 3, 3, true},
    {"click", OperatorVerb::kClick, 2, 3, true},
    {"double-click", OperatorVerb::kDoubleClick, 2, 3, true},
    {"right-click", OperatorVerb::kRightClick, 2, 3, true},
    {"menu", OperatorVerb::kMenu, 1, 2, false},
    {"key", OperatorVerb::kKey, 1, 1, false},
    {"hold", OperatorVerb::kHold, 1, 8, false},
    {"release", OperatorVerb::kRelease, 1, 8, false},
    {"tray", OperatorVerb::kTray, 1, 2, false},
    {"cursor", OperatorVerb::kCursor, 2, 2, false},
    {"drop", OperatorVerb::kDrop, 2, 1000, false},
    {"answer", OperatorVerb::kAnswerBox, 2, 2, false},
    {"wait", OperatorVerb::kWait, 1, 1, false},
    {"restart-taskbar", OperatorVerb::kRestartTaskbar, 0, 0, false},
};

// Ignores case. The result points into the static table, so it stays valid; an unknown name gives
// null.
const VerbShape* FindVerb(std::string_view name) {
    for (const VerbShape& shape : kVerbs) {
        if (Upper(shape.name) == Upper(name)) {
            return &shape;
        }
    }
    return nullptr;
}

bool IsOffset(std::string_view text) {
    int value = 0;
    // from_chars takes a minus sign but not a plus, so a leading plus is removed first: 5, +5 and
    // -5 all pass.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The words a verb takes, checked the way the verb reads them.
void CheckWords(const VerbShape& shape, OperatorAction& action, int number) {
    // This is a reference to the action's own words, so the erasures in the answer case show
    // through it.
    const std::vector<std::string>& words = action.words;
    auto fail = [number](const std::string& message) {
        throw OperatorScriptError(number, message);
    };
    // The cases index the words without checking the size, which relies on ParseLine having
    // compared the count with the table beforehand.
    switch (shape.verb) {
        case OperatorVerb::kKey:
            if (!ParseKeyChord(words[0])) {
                fail("no such key: " + words[0]);
            }
            break;
        case OperatorVerb::kHold:
        case OperatorVerb::kRelease:
            // Each word must be a single key name; a chord such as CTRL+A is refused here, though
            // the key verb takes it.
            for (const std::string& key : words) {
                if (!VirtualKeyByName(key)) {
                    fail("no such key: " + key);
                }
            }
            break;
        case OperatorVerb::kTray: {
            static constexpr const char* kGestures[] = {
                "CLICK",   "RIGHT-CLICK", "DOUBLE-CLICK", "PRESS",
                "RELEASE", "RIGHT-PRESS", "RIGHT-RELEASE"};
            if (std::none_of(std::begin(kGestures), std::end(kGestures),
                             [&](const char* g) { return Upper(words[0]) == g; })) {
                fail("no such tray gesture: " + words[0]);
            }
            break;
        }
        case OperatorVerb::kCursor:
            if (!IsOffset(words[0]) || !IsOffset(words[1])) {
                fail("a cursor position is two numbers");
            }
            break;
        case OperatorVerb::kAnswerBox:
            // One script verb covers two actions. FILE switches the action to kAnswerFile, BOX
            // keeps the verb from the table, and either way the marker is removed so that the
            // words hold just the answer.
            if (Upper(words[0]) == "FILE") {
                action.verb = OperatorVerb::kAnswerFile;
                action.words.erase(action.words.begin());
            } else if (Upper(words[0]) == "BOX") {
                action.words.erase(action.words.begin());
                // After the erasure index 0 is the button name, which was the second word.
                if (!ButtonByName(action.words[0])) {
                    fail("no such button: " + action.words[0]);
                }
            } else {
                fail("answer what: box or file");
            }
            break;
        case OperatorVerb::kWait:
            if (!ParseDuration(words[0])) {
                fail("not a duration: " + words[0]);
            }
            break;
        default:
            break;
    }
}

// Needs at least one word. The order is time, verb, window, control, other words, as far as the
// verb has them: +2s click Main #5 sets `after` to 2,000,000 microseconds, the window to Main and
// the control id to 5, and leaves `words` empty.
OperatorAction ParseLine(std::vector<Word> words, int number) {
    OperatorAction action;
    action.line = number;
    if (!words[0].quoted) {
        const std::string_view first = words[0].text;
        const bool relative = first.starts_with('+');
        // A leading plus sets `after`, a plain time sets `at`. A plain word that is no duration is
        // left to be tried as the verb, but after a plus it is an error.
        if (const auto time = ParseDuration(relative ? first.substr(1) : first)) {
            (relative ? action.after : action.at) = *time;
            words.erase(words.begin());
        } else if (relative) {
            throw OperatorScriptError(number, "not a duration: " + words[0].text);
        }
    }
    if (words.empty()) {
        throw OperatorScriptError(number, "a time with no action");
    }
    const VerbShape* shape = words[0].quoted ? nullptr : FindVerb(words[0].text);
    if (shape == nullptr) {
        throw OperatorScriptError(number, "no such action: " + words[0].text);
    }
    action.verb = shape->verb;
    const std::size_t count = words.size() - 1;
    if (count < shape->least || count > shape->most) {
        throw OperatorScriptError(number, std::string("wrong number of words for ") + shape->name);
    }
    std::size_t next = 1;
    if (shape->window_and_control) {
        action.window = words[1].text;
        action.control = ControlOf(words[2]);
        next = 3;
    } else if (shape->verb == OperatorVerb::kDrop ||
               (shape->verb == OperatorVerb::kMenu && count == 2)) {
        // A drop always names its window first. A menu does so only when given two words; with
        // one, that word is the choice and the window keeps its default.
        action.window = words[1].text;
        next = 2;
    }
    for (; next < words.size(); ++next) {
        action.words.push_back(words[next].text);
    }
    CheckWords(*shape, action, number);
    return action;
}

}  // namespace

OperatorScriptError::OperatorScriptError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

// Blank and comment lines are counted too, so the numbers in actions and errors match the lines of
// the text, starting at 1.
std::vector<OperatorAction> ParseOperatorScript(std::string_view text) {
    std::vector<OperatorAction> actions;
    int number = 0;
    while (!text.empty()) {
        // The last line may lack a newline: find then gives npos, and the minimum turns that into
        // the rest of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Skips the newline as well, capped because removing more than the view holds is
        // undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        const std::size_t start = line.find_first_not_of(" \t\r");
        // A '#' starts a comment only as the first character after the blanks; later in a line it
        // can begin a control id.
        if (start == std::string_view::npos || line[start] == '#') {
            continue;
        }
        std::vector<Word> words = SplitWords(line, number);
        if (words.empty()) {  // blanks of other kinds, a form feed say
            continue;
        }
        actions.push_back(ParseLine(std::move(words), number));
    }
    return actions;
}

// The unit is required and fractions are allowed: 250ms gives 250,000, 1.5s gives 1,500,000, and a
// bare 10 gives nothing.
std::optional<sim::Microseconds> ParseDuration(std::string_view text) {
    struct Unit {
        const char* suffix;
        double microseconds;
    };
    // "ms" has to come before "s". Otherwise 5ms would match "s" first, leave 5m as the number and
    // be refused.
    static constexpr Unit kUnits[] = {{"ms", 1e3}, {"s", 1e6}, {"m", 60e6}};
    for (const Unit& unit : kUnits) {
        if (!text.ends_with(unit.suffix)) {
            continue;
        }
        const std::string_view number = text.substr(0, text.size() - std::strlen(unit.suffix));
        double value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars also reads nan and inf. The negated comparison rejects nan, and the upper
        // limit rejects inf and keeps the product within what llround can return.
        if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
            !(value >= 0) || value > 1e9) {
            return std::nullopt;
        }
        return static_cast<sim::Microseconds>(std::llround(value * unit.microseconds));
    }
    return std::nullopt;
}

// Tries the named keys, then single letters and digits, then function keys. A lone F is therefore
// the letter, and F needs digits after it to be a function key.
std::optional<int> VirtualKeyByName(std::string_view name) {
    static constexpr std::pair<const char*, int> kNamed[] = {
        {"BACKSPACE", 0x08}, {"TAB", 0x09},    {"ENTER", 0x0D},   {"RETURN", 0x0D},
        {"SHIFT", 0x10},     {"CTRL", 0x11},   {"CONTROL", 0x11}, {"ALT", 0x12},
        {"ESC", 0x1B},       {"ESCAPE", 0x1B}, {"SPACE", 0x20},   {"PAGEUP", 0x21},
        {"PAGEDOWN", 0x22},  {"END", 0x23},    {"HOME", 0x24},    {"LEFT", 0x25},
        {"UP", 0x26},        {"RIGHT", 0x27},  {"DOWN", 0x28},    {"INSERT", 0x2D},
        {"DELETE", 0x2E},
    };
    const std::string upper = Upper(name);
    for (const auto& [key_name, key] : kNamed) {
        if (upper == key_name) {
            return key;
        }
    }
    if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) {
        return upper[0];  // the letter and digit keys are their upper-case characters
    }
    int function = 0;
    if (upper.size() >= 2 && upper[0] == 'F') {
        const auto [end, error] =
            std::from_chars(upper.data() + 1, upper.data() + upper.size(), function);
        if (error == std::errc() && end == upper.data() + upper.size() && function >= 1 &&
            function <= 12) {
            // F1 to F12 are consecutive, so F5 gives 0x70 + 5 - 1 = 0x74.
            return 0x70 + function - 1;
        }
    }
    return std::nullopt;
}

// Every part before the last plus must be a modifier, and the last part is the key: ctrl+shift+a
// sets both flags and the key A. A modifier on its own, such as ctrl, is the key itself and sets
// no flag.
std::optional<KeyChord> ParseKeyChord(std::string_view text) {
    KeyChord chord;
    for (;;) {
        // The search starts at index 1, so a plus at the very front is not taken as a separator
        // after an empty modifier.
        const std::size_t plus = text.find('+', 1);
        if (plus == std::string_view::npos) {
            break;
        }
        const std::string modifier = Upper(text.substr(0, plus));
        if (modifier == "SHIFT") {
            chord.shift = true;
        } else if (modifier == "CTRL" || modifier == "CONTROL") {
            chord.control = true;
        } else if (modifier == "ALT") {
            chord.alt = true;
        } else {
            return std::nullopt;
        }
        text.remove_prefix(plus + 1);
    }
    const std::optional<int> key = VirtualKeyByName(text);
    if (!key) {
        return std::nullopt;
    }
    chord.virtual_key = *key;
    return chord;
}

std::optional<int> ButtonByName(std::string_view name) {
    static constexpr std::pair<const char*, int> kButtons[] = {
        {"OK", 1}, {"CANCEL", 2}, {"ABORT", 3}, {"RETRY", 4}, {"IGNORE", 5}, {"YES", 6}, {"NO", 7},
    };
    const std::string upper = Upper(name);
    for (const auto& [button_name, id] : kButtons) {
        if (upper == button_name) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace hvw::win32
