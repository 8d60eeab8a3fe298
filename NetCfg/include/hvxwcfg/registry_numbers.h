#pragma once

// Numbers kept as text values (REG_SZ), with the conventions of registry_values.h. Reads take
// values of any type through ReadRegString and fail only when the value cannot be read: text
// that is no number reads as 0.

#include "win32/registry_api.h"

namespace hvxwcfg {

// The value as signed decimal text: 0x80000000 is "-2147483648".
BOOL WriteRegNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value);
BOOL ReadRegNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value);
// The value as upper-case hexadecimal text without prefix or leading zeros: 255 is "FF".
BOOL WriteRegHexNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value);
BOOL ReadRegHexNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value);

// The C library's unsigned conversion in 32 bits, base 10 or 16: leading white space, an
// optional sign (a minus negates modulo 2^32), for base 16 an optional 0x or 0X, then digits up
// to the first other character. No digits give 0; a number beyond 32 bits gives 0xFFFFFFFF.
DWORD TextToRegNumber(LPCSTR text, UINT base);

}  // namespace hvxwcfg
