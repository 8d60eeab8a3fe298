#pragma once

// The records the profile gives a card, at power-on and at every initialise.

#include "card/card_profile.h"
#include "card/controller_types.h"

namespace hvw::card {

// The records a freshly powered card holds: the firmware's settings at their defaults and the
// identity and capabilities from the profile.
RecordMap DefaultRecords(const CardProfile& profile);

}  // namespace hvw::card
