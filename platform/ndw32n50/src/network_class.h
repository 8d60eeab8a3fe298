#pragma once

// Where each Windows family keeps its network adapters' class subkeys, and the texts the
// library reads from them.

#include <optional>
#include <string>
#include <string_view>

#include "win32/registry.h"
#include "win32/windows_version.h"

namespace hvw::ndw32n50 {

// Full path of the key whose subkeys are the network adapters.
std::string NetworkClassKey(win32::WindowsVersion version);

// A text value as the registry holds it, without its terminating NUL; none when missing or not
// text.
std::optional<std::string> TextValue(const win32::Registry& registry, std::string_view key,
                                     std::string_view name);

}  // namespace hvw::ndw32n50
