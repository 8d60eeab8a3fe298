#pragma once

// A wireless driver of an older release for the tests: it opens the auxiliary port when asked
// but knows no other private request, so the tool meets NDIS_STATUS_INVALID_OID.

#include "machine/driver_package.h"

namespace romsmith::testing {

hvw::machine::DriverPackage OlderDriverPackage();

}  // namespace romsmith::testing
