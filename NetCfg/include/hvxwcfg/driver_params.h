#pragma once

// Table-driven load and store of a structure's fields as the values under one registry key.

#include "win32/registry_api.h"

namespace hvxwcfg {

// DriverParamEntry::type
inline constexpr DWORD DRIVER_PARAM_TEXT = 0x01;          // REG_SZ
inline constexpr DWORD DRIVER_PARAM_DWORD = 0x04;         // REG_DWORD
inline constexpr DWORD DRIVER_PARAM_DECIMAL_TEXT = 0x14;  // number as decimal text
inline constexpr DWORD DRIVER_PARAM_HEX_TEXT = 0x15;      // number as hexadecimal text

// DriverParamEntry::text_kind: the structure holds UTF-16 text; any other value means ANSI. The
// registry always holds ANSI text.
inline constexpr DWORD DRIVER_PARAM_UTF16 = 1;

// Numbers: the default value; texts: the default text (null for the empty text).
union DriverParamDefault {
    DWORD number;
    LPCSTR text;
};

// One row of a parameter table; a table ends with a row whose name is null. On Windows the row
// is ten 32-bit fields; here the name and the default text are host pointers, which is fine as
// a table never leaves the process.
struct DriverParamEntry {
    LPCSTR name;
    DWORD required;  // non-zero: the value must exist when loading
    DWORD type;
    DWORD text_kind;
    DWORD size;    // texts: the field's capacity in bytes; numbers: width 1, 2, or 0 or 4 bytes
    DWORD offset;  // of the field in the structure
    DriverParamDefault default_value;
    DWORD minimum;  // unsigned bounds of a number, applied when either is non-zero
    DWORD maximum;
    DWORD reserved;
};

// How number-as-text rows are read and written; failures must leave their code for
// GetLastError. The library's own are ReadRegNumber and friends; the tray program brings its
// own, which switch by Windows version.
struct DriverParamNumberText {
    BOOL (*read_decimal)(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value);
    BOOL (*write_decimal)(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value);
    BOOL (*read_hex)(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value);
    BOOL (*write_hex)(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value);
};

// Rows before the ending row; 0 for a null table.
DWORD CountDriverParams(const DriverParamEntry* table);

// Fill the structure's fields from the values under root\path (created when missing), or write
// them there. Both answer 0 or the first failing row's Win32 error code; earlier rows are done
// by then.
LONG LoadDriverParams(HKEY root, LPCSTR path, void* structure, const DriverParamEntry* table);
LONG LoadDriverParams(HKEY root, LPCSTR path, void* structure, const DriverParamEntry* table,
                      const DriverParamNumberText& numbers);
LONG StoreDriverParams(HKEY root, LPCSTR path, const void* structure,
                       const DriverParamEntry* table);
LONG StoreDriverParams(HKEY root, LPCSTR path, const void* structure, const DriverParamEntry* table,
                       const DriverParamNumberText& numbers);

}  // namespace hvxwcfg
