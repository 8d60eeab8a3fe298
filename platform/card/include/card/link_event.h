#pragma once

// One link-status frame the card's radio raised of its own accord, as tests and hvwsim see it.

#include <cstdint>

#include "sim/scheduler.h"

namespace hvw::card {

struct LinkEvent {
    sim::Microseconds time = 0;
    std::uint16_t code = 0;  // common/link_codes.h
};

}  // namespace hvw::card
