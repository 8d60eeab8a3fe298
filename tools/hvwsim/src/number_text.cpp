/*
 * Turns command-line and description text into numbers, and answers nullopt for text that does not
 * fit its form completely. ParseMacAddress reads its hex pairs through ParseNumber, while
 * ParseHexBytes goes digit by digit with HexDigit and ParseSeconds does its own decimal
 * arithmetic. Nothing is kept between calls.
 */
#include "number_text.h"

#include <charconv>
#include <string>

namespace hvw::hvwsim {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ParseHexBytes(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    // The first digit of a pair waits here; -1 means the next digit starts a new byte.
    int high = -1;
    for (const char c : text) {
        // Separators count only between pairs: "01:02" passes, but "0:102" fails because ':' is no
        // digit.
        if ((c == ':' || c == '-') && high < 0) {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // An odd number of digits leaves half a byte over. Empty text gives an empty vector, not
    // nullopt.
    if (high >= 0) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint32_t> ParseNumber(std::string_view text, std::uint32_t maximum) {
    int base = 10;
    // A bare "0x" stays decimal and is refused below at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first foreign character, so the end check is what refuses "12ab".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value > maximum) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> ParseSeconds(std::string_view text) {
    constexpr std::uint64_t kMaxSeconds = 100'000'000;
    std::uint64_t seconds = 0;
    std::uint64_t fraction = 0;
    std::size_t i = 0;
    std::size_t whole_digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++whole_digits) {
        seconds = seconds * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Checked after each digit, so long input cannot overflow, nor can the product with
        // 1'000'000.
        if (seconds > kMaxSeconds) {
            return std::nullopt;
        }
    }
    std::size_t fraction_digits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fraction_digits) {
            if (fraction_digits == 6) {
                return std::nullopt;
            }
            fraction = fraction * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
    }
    // "5." and ".5" pass; "." alone has no digits.
    if (i != text.size() || whole_digits + fraction_digits == 0) {
        return std::nullopt;
    }
    // Scales to microseconds: "0.25" gives 25 after two digits, and four more tens make 250000.
    for (; fraction_digits < 6; ++fraction_digits) {
        fraction *= 10;
    }
    return seconds * 1'000'000 + fraction;
}

std::optional<std::array<std::uint8_t, 6>> ParseMacAddress(std::string_view text) {
    std::array<std::uint8_t, 6> address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (text.size() < 2) {
            return std::nullopt;
        }
        const auto byte = ParseNumber(std::string("0x") + std::string(text.substr(0, 2)), 0xFF);
        if (!byte) {
            return std::nullopt;
        }
        address[i] = static_cast<std::uint8_t>(*byte);
        text.remove_prefix(2);
        if (i + 1 < address.size()) {
            if (text.empty() || (text.front() != ':' && text.front() != '-')) {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return address;
}

}  // namespace hvw::hvwsim
