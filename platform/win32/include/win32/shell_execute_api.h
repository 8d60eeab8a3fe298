#pragma once

// ShellExecuteA: a program started by name, or a document opened with the program its file type
// is registered to, as the registry's HKEY_CLASSES_ROOT says: the extension's default value names
// the type, and the type's "shell\VERB\command" holds the command line, "%1" standing for the
// document's full path.

#include "win32/types.h"

inline constexpr DWORD SE_ERR_FNF = 2;
inline constexpr DWORD SE_ERR_PNF = 3;
inline constexpr DWORD SE_ERR_NOASSOC = 31;

// Above 32 on success; else SE_ERR_FNF (no such file, or the program it names is not one the
// machine has), SE_ERR_PNF, or SE_ERR_NOASSOC (no program registered for the type or verb).
// A null verb is "open".
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd);
