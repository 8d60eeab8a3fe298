/*
 * Writes the reason to stderr, then aborts without unwinding or returning.
 */
#include "platform_fault.h"

#include <cstdio>
#include <cstdlib>

namespace hvw::win32 {

void PlatformFault(const char* what) {
    std::fprintf(stderr, "hvw: %s\n", what);
    std::abort();
}

}  // namespace hvw::win32
