#pragma once

// How the class library finds a dialog template in a module, through the Win32 resource calls.

#include "win32/resource_api.h"
#include "win32/resource_dialog.h"
#include "win32/resource_name.h"

namespace hvw::mfc {

// Null when the module has no such dialog.
const win32::DialogTemplate* FindDialogTemplate(HINSTANCE module, const win32::NameOrOrdinal& name);
// The LPCSTR a resource call takes for the name: MAKEINTRESOURCE for an ordinal.
LPCSTR ResourceArgument(const win32::NameOrOrdinal& name);

}  // namespace hvw::mfc
