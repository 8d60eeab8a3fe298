#pragma once

// KERNEL32.DLL as GetProcAddress sees it: the one export our programs look up at run time,
// OpenVxDHandle, which only the 9x family has.

#include "win32/module_table.h"
#include "win32/windows_version.h"

namespace hvw::win32 {

ModuleDefinition Kernel32Module(WindowsVersion version);

}  // namespace hvw::win32
