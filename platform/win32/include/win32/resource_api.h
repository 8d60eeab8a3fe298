#pragma once

// Reading a module's resources as programs do: FindResourceA, LoadResource and LockResource
// for a dialog template, LoadStringA for a string. A module's resources are those its
// definition in the machine's module table carries; a program's own (the image handle) those
// of the module named like the program's file. The handles these give are ids kept per
// process; a locked dialog is the template record itself.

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

namespace hvw::win32 {

// The name or ordinal a program's LPCSTR stands for: MAKEINTRESOURCE below 0x10000.
NameOrOrdinal ResourceNameOf(LPCSTR name);
inline LPCSTR MakeIntResource(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}

// The resources of a module handle in the calling process; null for a module without any.
const ResourceModule* ResourcesOf(HMODULE module);

}  // namespace hvw::win32

#define MAKEINTRESOURCEA(id) (::hvw::win32::MakeIntResource(static_cast<WORD>(id)))
