#pragma once

// One call of a Windows 9x kernel service as the kernel recorded it, for tests and hvwsim.

#include <string>
#include <vector>

#include "win32/types.h"

namespace hvw::vxd {

struct ServiceCall {
    USHORT device = 0;  // the virtual device's id
    USHORT service = 0;
    std::string name;
    std::vector<std::string> arguments;  // texts quoted, numbers in hex
    std::string result;                  // empty for a service that answers nothing
};

// "VXDLDR_LoadDevice("HVXWIOC.vxd", 0x1) = ok 0x0"
std::string ToString(const ServiceCall& call);

}  // namespace hvw::vxd
