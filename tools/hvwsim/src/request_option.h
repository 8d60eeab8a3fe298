#pragma once

// One --request: "query|set OID LENGTH [HEXBYTES] [@SECONDS]", made to the first adapter.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hvw::hvwsim {

struct RequestSpec {
    bool set = false;
    std::uint32_t oid = 0;
    std::uint32_t length = 0;
    std::vector<std::uint8_t> bytes;     // the buffer's first bytes; the rest are 0
    std::optional<std::uint64_t> at_us;  // virtual time since power on; none: after boot
};

// The reason the text is refused, or the request.
std::variant<RequestSpec, std::string> ParseRequestSpec(const std::string& text);

}  // namespace hvw::hvwsim
