/*
 * Converts between characters and key strokes in both directions. Letters and a few control keys
 * are handled by rule, and the remaining printable characters come from one table that both
 * directions search, so they agree on it.
 */
#include "keyboard_layout.h"

#include <array>
#include <cctype>

#include "win32/window_messages.h"

namespace hvw::win32 {
namespace {

struct PunctuationKey {
    int virtual_key;
    char plain;
    char shifted;
};

// The OEM keys of the layout and the digits' shifted characters.
constexpr std::array<PunctuationKey, 21> kKeys{{
    {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},  {0xBE, '.', '>'},
    {0xBF, '/', '?'},  {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'},
    {0xDE, '\'', '"'}, {'0', '0', ')'},  {'1', '1', '!'},  {'2', '2', '@'},   {'3', '3', '#'},
    {'4', '4', '$'},   {'5', '5', '%'},  {'6', '6', '^'},  {'7', '7', '&'},   {'8', '8', '*'},
    {'9', '9', '('},
}};

}  // namespace

std::optional<KeyStroke> KeyOfCharacter(char character) {
    const unsigned char c = static_cast<unsigned char>(character);
    // Virtual keys of letters are their capital ASCII codes, so "a" and "A" give the same key and
    // differ only in Shift.
    if (std::isalpha(c)) {
        return KeyStroke{std::toupper(c), std::isupper(c) != 0};
    }
    switch (character) {
        case ' ':
            return KeyStroke{VK_SPACE, false};
        case '\r':
        // A line feed also becomes Enter, but Enter turns back into a carriage return only.
        case '\n':
            return KeyStroke{VK_RETURN, false};
        case '\t':
            return KeyStroke{VK_TAB, false};
        case '\b':
            return KeyStroke{VK_BACK, false};
        default:
            break;
    }
    for (const PunctuationKey& key : kKeys) {
        if (key.plain == character) {
            return KeyStroke{key.virtual_key, false};
        }
        if (key.shifted == character) {
            return KeyStroke{key.virtual_key, true};
        }
    }
    return std::nullopt;
}

std::optional<char> CharacterOfKey(int virtual_key, bool shift, bool control) {
    if (virtual_key >= 'A' && virtual_key <= 'Z') {
        if (control) {
            // Control with a letter gives codes 1 to 26, whatever Shift is: Ctrl+C is 3.
            return static_cast<char>(virtual_key - 'A' + 1);
        }
        return static_cast<char>(shift ? virtual_key : std::tolower(virtual_key));
    }
    switch (virtual_key) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_TAB:
            return '\t';
        case VK_BACK:
            return '\b';
        case VK_ESCAPE:
            return '\x1B';
        default:
            break;
    }
    // The keys handled above ignore Control. Digits and punctuation give no character with it, so
    // the table is not searched.
    if (control) {
        return std::nullopt;
    }
    for (const PunctuationKey& key : kKeys) {
        if (key.virtual_key == virtual_key) {
            return shift ? key.shifted : key.plain;
        }
    }
    return std::nullopt;
}

}  // namespace hvw::win32
