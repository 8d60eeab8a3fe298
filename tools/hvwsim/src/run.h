#pragma once

#include <ostream>

#include "options.h"

namespace hvw::hvwsim {

// Builds the machine, does what the options ask and reports on `out`; errors go to `err`.
// Returns the process exit code.
int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace hvw::hvwsim
