#pragma once

// Conversion between the machine's ANSI code page (Windows-1252) and UTF-16. Only that code page
// is known: CP_ACP, CP_THREAD_ACP and 1252 name it; any other fails with ERROR_INVALID_PARAMETER.
// Flags are accepted and ignored: every byte of the code page has a character, and characters
// the code page lacks become the default character (no best-fit mapping). A length of -1 means
// a NUL-terminated text, terminator included; an output size of 0 asks for the size needed.
// Failures answer 0 and leave their code for GetLastError.

#include "win32/types.h"

using LPBOOL = BOOL*;

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_THREAD_ACP = 3;

INT MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, INT cbMultiByte,
                        LPWSTR lpWideCharStr, INT cchWideChar);
INT WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, INT cchWideChar,
                        LPSTR lpMultiByteStr, INT cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);
