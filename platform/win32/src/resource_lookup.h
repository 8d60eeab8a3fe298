#pragma once

// The resources behind a module handle as the resource calls take it: the program's own file
// or a module of the machine's table, and names given as text or as MAKEINTRESOURCE ordinals.

#include "win32/resource_module.h"
#include "win32/types.h"

namespace hvw::win32 {

// Null when the module has no resources or is not loaded.
const ResourceModule* ResourcesOf(HINSTANCE instance);
NameOrOrdinal ResourceName(LPCSTR name);

}  // namespace hvw::win32
