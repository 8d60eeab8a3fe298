/*
 * Builds byte sequences for tests from hex text, from string literals and from a seeded generator,
 * so that inputs are easy to read and can be repeated.
 */
#pragma once

// Small helpers shared by the key library's tests.

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <vector>

namespace hvxwnds::testutil {

using Bytes = std::vector<std::uint8_t>;

// "01 02 ff" or "0102ff" to bytes.
inline Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // First digit of an unfinished pair, or -1 when none is waiting. It survives skipped
    // characters, so "0 1" gives 0x01, and a last digit without a partner is dropped: "012" gives
    // just 0x01.
    int high = -1;
    for (const char c : hex) {
        const int value = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (value < 0) {
            continue;
        }
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    return bytes;
}

// A view without a copy: the text must outlive the span.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(generator));
    }
    return bytes;
}

}  // namespace hvxwnds::testutil
