/*
 * Turns configuration text into numbers and address bytes, giving nullopt when the text does not
 * yield a value. Integers are read as a prefix and ignore what follows the digits, while a network
 * address must be valid to its last character.
 */
#include "ndis/text_conversion.h"

#include <cstdint>

namespace hvw::ndis {
namespace {

std::optional<unsigned> DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<ULONG> IntegerFromText(std::string_view text, unsigned base) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The prefix counts only when a hex digit follows it. "0x1F" gives 31, while "0xZ" is read as
    // the digit 0 and stops at the x.
    const bool hex_prefix = base == 16 && text.size() - i > 2 && text[i] == '0' &&
                            (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2]);
    if (hex_prefix) {
        i += 2;
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const std::optional<unsigned> digit = DigitValue(text[i]);
        // Ends the number without failing it, so "12ab" in base 10 gives 12.
        if (!digit || *digit >= base) {
            break;
        }
        value = value * base + *digit;
        // Checked after every digit, so value fits 32 bits before each multiplication and the
        // 64-bit product cannot wrap for bases up to 16.
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    const auto result = static_cast<ULONG>(value);
    // Negation wraps modulo 2^32, so "-1" gives 0xFFFFFFFF.
    return negative ? static_cast<ULONG>(0u - result) : result;
}

std::optional<std::vector<UCHAR>> NetworkAddressFromText(std::string_view text) {
    std::vector<UCHAR> bytes;
    bool half = false;  // a high digit waits for its low one
    unsigned high = 0;
    for (const char c : text) {
        // Separators are skipped only between whole bytes: "00-1A" gives 0x00 and 0x1A, but
        // "0-01A" fails at the dash.
        if ((c == '-' || c == ':') && !half) {
            continue;
        }
        const std::optional<unsigned> digit = DigitValue(c);
        if (!digit) {
            return std::nullopt;
        }
        if (half) {
            bytes.push_back(static_cast<UCHAR>(high << 4 | *digit));
        } else {
            high = *digit;
        }
        half = !half;
    }
    // Rejects an odd number of digits, and text with no digits at all.
    if (half || bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace hvw::ndis
