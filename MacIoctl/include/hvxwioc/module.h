#pragma once

// HVXWIOC.DLL as the machine's module table holds it: every export by its undecorated name, and
// the library's per-process data.

#include "win32/module_table.h"
#include "win32/types.h"

namespace hvxwioc {

// What one load of the library keeps in a process.
struct ProcessData {
    UCHAR event_counter = 0;  // names the events MacEventCreate makes; wraps after 255
};

hvw::win32::ModuleDefinition Module();

}  // namespace hvxwioc
