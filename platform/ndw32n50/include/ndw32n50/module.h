#pragma once

// NDW32N50.DLL as an entry of the machine's module table: its exports by name, and the state
// each process's load keeps, over the machine's installation.

#include "ndw32n50/installation.h"
#include "win32/module_table.h"

namespace hvw::ndw32n50 {

inline constexpr const char* kModuleFileName = "NDW32N50.DLL";

// The installation must outlive the module table.
win32::ModuleDefinition ModuleDefinitionFor(Installation& installation);

}  // namespace hvw::ndw32n50
