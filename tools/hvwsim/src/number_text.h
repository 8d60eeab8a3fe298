#pragma once

// Numbers as hvwsim's inputs write them: decimal, or hexadecimal after "0x"; seconds with
// decimals; MAC addresses; bytes in hex.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hvw::hvwsim {

// The whole text must be the number, at most `maximum`.
std::optional<std::uint32_t> ParseNumber(std::string_view text, std::uint32_t maximum);
// Seconds with up to six decimals, as whole microseconds.
std::optional<std::uint64_t> ParseSeconds(std::string_view text);
// Six hex pairs apart by ':' or '-', as 02:48:56:24:10:01.
std::optional<std::array<std::uint8_t, 6>> ParseMacAddress(std::string_view text);
// Pairs of hex digits; ':' and '-' between bytes are allowed.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(const std::string& text);

}  // namespace hvw::hvwsim
