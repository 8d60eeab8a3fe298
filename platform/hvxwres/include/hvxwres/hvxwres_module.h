#pragma once

// HVXWRES.DLL as a module the machine can load: every template, menu, icon and string the
// applet and the tray program take from it, and its version.

#include "win32/resource_module.h"

namespace hvw::hvxwres {

win32::ResourceModule BuildHvxwresModule();

}  // namespace hvw::hvxwres
