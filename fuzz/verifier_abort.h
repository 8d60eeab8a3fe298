#pragma once

// How the fuzz targets that run a whole machine report a fault: what went wrong and every
// complaint of the NDIS host's verifier on standard error, then an abort the fuzzer records.

#include <cstdio>
#include <cstdlib>

#include "machine/machine.h"

namespace hvw::fuzzing {

[[noreturn]] inline void Complain(const machine::Machine& machine, const char* what) {
    std::fprintf(stderr, "%s\n", what);
    for (const ndis::Violation& violation : machine.Host().Violations()) {
        std::fprintf(stderr, "ndis verifier: %s\n", violation.what.c_str());
    }
    std::abort();
}

}  // namespace hvw::fuzzing
