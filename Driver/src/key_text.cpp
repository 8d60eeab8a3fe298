/*
 * Converts key bytes to text and back, two characters a byte with the high nibble first, using
 * either KeyTextAlphabet or hex digits. Two small alphabet structs carry the per-character
 * conversions into a pair of shared templates, which do the bounds work. A character outside the
 * alphabet is not reported but decodes as a zero nibble, so a caller that must reject malformed
 * text has to check it beforehand. No state is kept between calls.
 */
#include "hvxwnds/key_text.h"

#include <algorithm>

namespace hvxwnds {
namespace {

constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// The two alphabets' conversions, so both text forms share one body.
struct KeyAlphabet {
    static char High(std::uint8_t value) { return HighNibbleToKeyChar(value); }
    static char Low(std::uint8_t value) { return NibbleToKeyChar(value); }
    static std::uint8_t HighOf(char character) { return KeyCharToHighNibble(character); }
    static std::uint8_t LowOf(char character) { return KeyCharToNibble(character); }
};

struct HexAlphabet {
    static char High(std::uint8_t value) { return HighNibbleToHexChar(value); }
    static char Low(std::uint8_t value) { return NibbleToHexChar(value); }
    static std::uint8_t HighOf(char character) { return HexCharToHighNibble(character); }
    static std::uint8_t LowOf(char character) { return HexCharToNibble(character); }
};

template <typename Alphabet>
std::size_t BytesToText(std::span<const std::uint8_t> bytes, std::span<char> text) {
    // Even an empty result needs room for the terminator, so a zero-size span is left alone; this
    // also keeps size() - 1 below from wrapping.
    if (text.empty()) {
        return 0;
    }
    // One place is held back for the terminator and bytes are written as whole pairs: a span of 8
    // gives (8 - 1) / 2 = 3 bytes, so 6 characters, a NUL and one unused place.
    const std::size_t count = std::min(bytes.size(), (text.size() - 1) / 2);
    for (std::size_t k = 0; k < count; ++k) {
        text[2 * k] = Alphabet::High(bytes[k]);
        text[2 * k + 1] = Alphabet::Low(bytes[k]);
    }
    text[2 * count] = '\0';
    return 2 * count;
}

template <typename Alphabet>
std::size_t TextToBytes(std::string_view text, std::span<std::uint8_t> bytes) {
    std::size_t count = 0;
    // Needing k + 1 inside the text drops an odd last character: 5 characters give 2 bytes.
    for (std::size_t k = 0; count < bytes.size() && k + 1 < text.size(); k += 2) {
        if (text[k] == '\0' || text[k + 1] == '\0') {
            break;
        }
        bytes[count++] =
            static_cast<std::uint8_t>(Alphabet::HighOf(text[k]) | Alphabet::LowOf(text[k + 1]));
    }
    return count;
}

}  // namespace

char NibbleToKeyChar(std::uint8_t value) {
    return KeyTextAlphabet[value & 0x0F];
}

char HighNibbleToKeyChar(std::uint8_t value) {
    return KeyTextAlphabet[value >> 4];
}

std::uint8_t KeyCharToNibble(char character) {
    // The nibble is the character's position in the alphabet, and the match is case-sensitive.
    const auto* found = std::ranges::find(KeyTextAlphabet, character);
    return found == KeyTextAlphabet.end()
               ? 0
               : static_cast<std::uint8_t>(found - KeyTextAlphabet.begin());
}

std::uint8_t KeyCharToHighNibble(char character) {
    return static_cast<std::uint8_t>(KeyCharToNibble(character) << 4);
}

std::size_t BytesToKeyText(std::span<const std::uint8_t> bytes, std::span<char> text) {
    return BytesToText<KeyAlphabet>(bytes, text);
}

std::size_t KeyTextToBytes(std::string_view text, std::span<std::uint8_t> bytes) {
    return TextToBytes<KeyAlphabet>(text, bytes);
}

char NibbleToHexChar(std::uint8_t value) {
    return kHexDigits[value & 0x0F];
}

char HighNibbleToHexChar(std::uint8_t value) {
    return kHexDigits[value >> 4];
}

// Takes both cases, although the encoder writes capitals: 'b' and 'B' both give 11.
std::uint8_t HexCharToNibble(char character) {
    if (character >= '0' && character <= '9') {
        return static_cast<std::uint8_t>(character - '0');
    }
    if (character >= 'A' && character <= 'F') {
        return static_cast<std::uint8_t>(character - 'A' + 10);
    }
    if (character >= 'a' && character <= 'f') {
        return static_cast<std::uint8_t>(character - 'a' + 10);
    }
    return 0;
}

std::uint8_t HexCharToHighNibble(char character) {
    return static_cast<std::uint8_t>(HexCharToNibble(character) << 4);
}

std::size_t BytesToHexText(std::span<const std::uint8_t> bytes, std::span<char> text) {
    return BytesToText<HexAlphabet>(bytes, text);
}

std::size_t HexTextToBytes(std::string_view text, std::span<std::uint8_t> bytes) {
    return TextToBytes<HexAlphabet>(text, bytes);
}

}  // namespace hvxwnds
