#pragma once

// Reading a module's resources as programs do: FindResourceA, LoadResource and LockResource
// for a dialog template or a menu, LoadStringA for a string, from the program's own file or a
// loaded module. The handles these give are ids kept per process; a locked dialog is the
// template record itself.

#include "win32/dialog_api.h"
#include "win32/resource_module.h"
#include "win32/types.h"

using HRSRC = HANDLE32;
using HGLOBAL = HANDLE32;

// Null when the module has no such resource. `name` and `type` are texts or, as
// MAKEINTRESOURCE makes them, ordinals.
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// For RT_DIALOG a `const hvw::win32::DialogTemplate*`.
LPVOID LockResource(HGLOBAL hResData);
// The characters copied (the text cut to fit and NUL-terminated); 0 when the string is absent.
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
