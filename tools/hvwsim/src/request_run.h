#pragma once

// Makes the --request requests of the first adapter in order of their times, through the
// NDIS host's request path, and prints each answer.

#include <ostream>
#include <vector>

#include "machine/machine.h"
#include "request_option.h"

namespace hvw::hvwsim {

// Requests without a time are made at once, in order; the clock moves to each later time.
void MakeRequests(machine::Machine& machine, const std::vector<RequestSpec>& requests,
                  std::ostream& out);

}  // namespace hvw::hvwsim
