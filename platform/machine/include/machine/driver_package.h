#pragma once

// What a driver brings to a machine: the image the NDIS host loads, the name its installation
// gives the adapters, and the pool tags whose blocks the verifier checks for a wipe on free.

#include <string>
#include <vector>

#include "ndis/module.h"

namespace hvw::machine {

struct DriverPackage {
    MINIPORT_IMAGE image{};
    std::string device_description;  // what an adapter is called in the registry
    std::vector<ULONG> wiped_pool_tags;
};

}  // namespace hvw::machine
