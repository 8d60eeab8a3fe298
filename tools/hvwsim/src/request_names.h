#pragma once

// The names hvwsim knows requests and their statuses by: every standard and private OID the
// driver answers, and the NDIS statuses its handlers return.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hvw::hvwsim {

std::optional<std::uint32_t> OidByName(std::string_view name);
// The name, or the number in hex when it has none.
std::string OidName(std::uint32_t oid);
std::string StatusName(std::uint32_t status);

}  // namespace hvw::hvwsim
