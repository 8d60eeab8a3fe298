#pragma once

#include "card/card_profile.h"
#include "card/mac_controller.h"

namespace hvw::card {

// The records a freshly powered card holds: the firmware's settings at their defaults and the
// identity and capabilities from the profile.
RecordMap DefaultRecords(const CardProfile& profile);

}  // namespace hvw::card
