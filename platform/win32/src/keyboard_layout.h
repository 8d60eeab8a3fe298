#pragma once

// The keyboard the operator types on, a United States layout: which key (and Shift) gives a
// character, and the character TranslateMessage makes of a key.

#include <optional>

namespace hvw::win32 {

struct KeyStroke {
    int virtual_key = 0;
    bool shift = false;
};

// Nullopt for a character no key of the layout gives.
std::optional<KeyStroke> KeyOfCharacter(char character);
std::optional<char> CharacterOfKey(int virtual_key, bool shift, bool control);

}  // namespace hvw::win32
