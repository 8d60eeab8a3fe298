#pragma once

// The optional context-help library HVXWCSH: loaded and told the help file, or absent.

#include "win32/module_api.h"

namespace hvxwcfg {

inline constexpr const char* kContextHelpLibrary = "HVXWCSH.DLL";
// The signature of its CSHInitialize export.
using CSHInitializeFunction = BOOL(LPCSTR help_file, DWORD flag);

}  // namespace hvxwcfg

// Loads HVXWCSH and, when it exports CSHInitialize, calls it with the path and flag. Answers the
// library's handle, or 0 when it is not there.
HMODULE LoadContextHelp(LPCSTR help_file, DWORD flag);
