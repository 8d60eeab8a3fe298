#pragma once

// Byte strings as text, two characters a byte (high nibble first): in the stored key text's own
// alphabet, and in hexadecimal digits for keys typed as hex.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace hvxwnds {

// The character at position v stands for the 4-bit value v. Stored key texts depend on it: never
// change it.
inline constexpr std::array<char, 16> KeyTextAlphabet{'H', 'K', '3', 'X', 'Q', 'W', 'N', '7',
                                                      'Z', 'R', 'P', '5', 'V', 'T', 'J', 'B'};

char NibbleToKeyChar(std::uint8_t value);
char HighNibbleToKeyChar(std::uint8_t value);
// 0 for a character outside the alphabet.
std::uint8_t KeyCharToNibble(char character);
std::uint8_t KeyCharToHighNibble(char character);

// Writes two characters a byte for as many bytes as fit in text with a terminating zero, and the
// zero; returns the characters written before it (0, and nothing written, for an empty text).
std::size_t BytesToKeyText(std::span<const std::uint8_t> bytes, std::span<char> text);
// Reads character pairs up to the end of text, a zero character or a pair without its second
// character, writing at most bytes.size() bytes; returns the bytes written.
std::size_t KeyTextToBytes(std::string_view text, std::span<std::uint8_t> bytes);

char NibbleToHexChar(std::uint8_t value);
char HighNibbleToHexChar(std::uint8_t value);
// 0-9, A-F and a-f give their value, every other character 0.
std::uint8_t HexCharToNibble(char character);
std::uint8_t HexCharToHighNibble(char character);

// Upper-case digits; otherwise as BytesToKeyText and KeyTextToBytes.
std::size_t BytesToHexText(std::span<const std::uint8_t> bytes, std::span<char> text);
std::size_t HexTextToBytes(std::string_view text, std::span<std::uint8_t> bytes);

}  // namespace hvxwnds
