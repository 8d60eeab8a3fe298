#pragma once

// Faults the NDIS host injects. All off by default; consulted when the call happens.

#include <optional>

#include "ndis/ndis_types.h"

namespace hvw::ndis {

enum class RegistrationFault {
    kNone,             // 5.1 accepted where the family has it, else BAD_VERSION and 5.0
    kBadVersionFirst,  // BAD_VERSION for 5.1 whatever the family, then 5.0 accepted
    kAlwaysFail,       // every registration fails
};

struct HostKnobs {
    RegistrationFault registration = RegistrationFault::kNone;
    // Allocation number n (0 = the next one) fails; counts every allocation from now on.
    std::optional<unsigned> fail_allocation;
    std::optional<ULONG> fail_allocation_tag;  // every allocation with this tag fails
    bool fail_resource_query = false;
    bool fail_open_configuration = false;
    bool fail_interrupt_registration = false;
    bool fail_port_registration = false;
    bool fail_map_io_space = false;
};

}  // namespace hvw::ndis
