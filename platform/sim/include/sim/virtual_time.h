// The unit of the machine's virtual clock.
#pragma once

#include <cstdint>

namespace hvw::sim {

// Virtual time in microseconds since the machine was switched on.
using Microseconds = std::uint64_t;

}  // namespace hvw::sim
