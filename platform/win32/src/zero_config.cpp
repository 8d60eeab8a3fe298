/*
 * Stores an interface's control flags as a DWORD under that interface's own registry key.
 */
#include "win32/zero_config.h"

namespace hvw::win32 {

void SetZeroConfigControlFlags(Registry& registry, std::string_view interface_name, DWORD flags) {
    registry.PutDword(std::string(kZeroConfigInterfacesKey) + "\\" + std::string(interface_name),
                      "ControlFlags", flags);
}

}  // namespace hvw::win32
