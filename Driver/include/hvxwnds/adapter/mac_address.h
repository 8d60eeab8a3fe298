#pragma once

// The length of the IEEE 802 addresses the adapter record keeps.

#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr UINT kMacAddressBytes = 6;

}  // namespace hvxwnds
