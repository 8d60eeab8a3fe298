#pragma once

// The registry key whose subkeys are the network adapters, on the Windows the request library
// reports.

namespace romsmith {

// Relative to HKEY_LOCAL_MACHINE.
const char* NetworkClassKey();

}  // namespace romsmith
