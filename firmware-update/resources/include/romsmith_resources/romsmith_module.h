#pragma once

// Romsmith's program file as a module the machine can load: its dialogs, menus, icons, bitmap,
// strings, built-in firmware image and version.

#include "win32/resource_module.h"

namespace romsmith::resources {

hvw::win32::ResourceModule BuildRomsmithModule();

}  // namespace romsmith::resources
