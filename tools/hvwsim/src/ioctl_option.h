#pragma once

// One --ioctl: "OID LENGTH [HEXBYTES]", sent to the first adapter through HVXWIOC.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace hvw::hvwsim {

struct IoctlSpec {
    std::uint32_t oid = 0;
    std::uint32_t length = 0;
    std::vector<std::uint8_t> bytes;  // the buffer's first bytes; the rest are 0
};

// The reason the text is refused, or the request.
std::variant<IoctlSpec, std::string> ParseIoctlSpec(const std::string& text);

}  // namespace hvw::hvwsim
