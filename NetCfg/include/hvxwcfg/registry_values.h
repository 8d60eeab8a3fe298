#pragma once

// Values of the registry helper library. Each function takes an open key and a sub-key path
// below it: a null or empty path works on the key itself and leaves it open; otherwise the
// sub-key is opened for the call and closed again. Writers create missing keys on the path,
// readers fail on them. Results are TRUE when done; on failure the caller's buffer or target is
// left as it was and the registry's error code is left for GetLastError.

#include "win32/registry_api.h"

namespace hvxwcfg {

// Writes more than this many bytes of binary data are refused.
inline constexpr DWORD kMaxRegBinarySize = 2048;

// REG_SZ, the text with its terminator.
BOOL WriteRegString(HKEY key, LPCSTR sub_key, LPCSTR name, LPCSTR text);
// Reads at most `capacity` bytes of a value of any type into `buffer` (capacity + 1 bytes at
// least) and ends the text behind the bytes read.
BOOL ReadRegStringEx(HKEY key, LPCSTR sub_key, LPCSTR name, LPSTR buffer, DWORD capacity);
// ReadRegStringEx into a buffer of kRegTextBufferSize bytes.
BOOL ReadRegString(HKEY key, LPCSTR sub_key, LPCSTR name, LPSTR buffer);

// A list of NUL-terminated texts ended by an empty text: the bytes it takes, the final NUL
// included; a list whose first text is empty takes 2.
DWORD MultiStringLength(LPCSTR list);
// REG_MULTI_SZ, MultiStringLength(list) bytes.
BOOL WriteRegMultiString(HKEY key, LPCSTR sub_key, LPCSTR name, LPCSTR list);
// Reads at most 259 bytes of a value of any type into a buffer of kRegTextBufferSize bytes and
// ends them as a list: one NUL behind them, two when the value's last text lacks its own. A
// 259-byte value that is not so ended does not fit, and fails.
BOOL ReadRegMultiString(HKEY key, LPCSTR sub_key, LPCSTR name, LPSTR buffer);

// REG_DWORD, 4 bytes.
BOOL WriteRegDword(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value);
// Reads a value of any type of at most 4 bytes as a little-endian number (a shorter one is
// zero-extended); a longer value fails.
BOOL ReadRegDword(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value);

// REG_BINARY; a size of 0 or above kMaxRegBinarySize fails at once (ERROR_INVALID_PARAMETER)
// without touching the registry.
BOOL WriteRegBinary(HKEY key, LPCSTR sub_key, LPCSTR name, const BYTE* data, DWORD size);
// Reads a value of any type; `*size` holds the buffer's capacity on entry and the bytes read on
// return.
BOOL ReadRegBinary(HKEY key, LPCSTR sub_key, LPCSTR name, BYTE* buffer, DWORD* size);

}  // namespace hvxwcfg
