#pragma once

// Key paths and key trees of the registry helper library. Paths are relative to a given key,
// components separated by backslashes, at most kRegTextBufferSize - 1 characters.

#include "win32/registry_api.h"

namespace hvxwcfg {

// Every text, key name and path the library handles fits this buffer, terminator included.
inline constexpr DWORD kRegTextBufferSize = 260;

// Opens or creates every component of `path` below `root` (KEY_ALL_ACCESS) and returns the last
// one open, for the caller to close; an empty path returns `root` itself. Null on failure, with
// no key left open and the registry's error code for GetLastError; a null path or one longer
// than 259 characters fails with ERROR_INVALID_PARAMETER.
HKEY CreateRegKeyPath(HKEY root, LPCSTR path);

// CreateRegKeyPath of HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\`name`; an empty or
// null name gives the Services key itself.
HKEY CreateServiceKey(LPCSTR name);

// Deletes `sub_key` of `parent` with every key below it; answers a Win32 error code. A null or
// empty sub-key answers ERROR_BADKEY and deletes nothing.
LONG DeleteRegKeyTree(HKEY parent, LPCSTR sub_key);

// Copies every sub-key (recursively) and every value of `source` into `destination`.
BOOL CopyRegKeyTree(HKEY source, HKEY destination);

// Replaces HKEY_LOCAL_MACHINE\`destination` by a copy of HKEY_LOCAL_MACHINE\`source`. Refuses,
// touching nothing, when either key is the other or lies below it: the delete that makes room
// for the copy would take the source with it.
BOOL CopyMachineKey(LPCSTR source, LPCSTR destination);

}  // namespace hvxwcfg
