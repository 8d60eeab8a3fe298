#pragma once

// Numbers as hvwsim's inputs write them: decimal, or hexadecimal after "0x".

#include <cstdint>
#include <optional>
#include <string_view>

namespace hvw::hvwsim {

// The whole text must be the number, at most `maximum`.
std::optional<std::uint32_t> ParseNumber(std::string_view text, std::uint32_t maximum);

}  // namespace hvw::hvwsim
