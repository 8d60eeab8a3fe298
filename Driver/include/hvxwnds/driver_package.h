#pragma once

// HVXWNDS as a machine installs and loads it: the image, the adapter name its INF gives, and the
// blocks it wipes before freeing them.

#include "hvxwnds/miniport.h"
#include "hvxwnds/pool_tags.h"
#include "machine/driver_package.h"

namespace hvxwnds {

inline hvw::machine::DriverPackage DriverPackage() {
    return {kDriverImage, "HVW2410A Wireless LAN Adapter", {kAdapterTag, kKeyCacheTag}};
}

}  // namespace hvxwnds
