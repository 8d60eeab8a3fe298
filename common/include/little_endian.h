#pragma once

// Little-endian loads and stores of the words that cross the card, request buffers and files.

#include <cstddef>
#include <cstdint>

constexpr std::uint16_t LoadLe16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

constexpr std::uint32_t LoadLe32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(LoadLe16(bytes)) |
           (static_cast<std::uint32_t>(LoadLe16(bytes + 2)) << 16);
}

constexpr void StoreLe16(std::uint8_t* bytes, std::uint16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void StoreLe32(std::uint8_t* bytes, std::uint32_t value) {
    StoreLe16(bytes, static_cast<std::uint16_t>(value));
    StoreLe16(bytes + 2, static_cast<std::uint16_t>(value >> 16));
}
