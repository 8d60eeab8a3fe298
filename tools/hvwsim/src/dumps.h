#pragma once

// The text forms of hvwsim's --dump: one line per item, no decoration.

#include <cstdint>
#include <string>
#include <vector>

#include "ndis/host_records.h"

namespace hvw::hvwsim {

// "code value value ...", each as eight lower-case hex digits: "c000138a 00000000 00000040".
std::vector<std::string> ErrorLogLines(const std::vector<ndis::ErrorLogEntry>& log);

// 16 bytes a line, the first byte's address as eight lower-case hex digits, then each byte as
// two: "007f0000: 04 00 04 00 02 48 56 24 10 01 07 00 03 01 01 00".
std::vector<std::string> MemoryLines(std::uint32_t address, const std::vector<std::uint8_t>& bytes);

// The dump's header name: "memory 0x007f0000:1024", the length in decimal.
std::string MemoryHeader(std::uint32_t address, std::uint32_t length);

}  // namespace hvw::hvwsim
