/*
 * Provides the Win32 registry functions on top of the Registry that the calling thread currently
 * works with. A RegistryScope puts that registry in place and restores the previous one when it
 * ends; each API function fetches it through Machine, turns null names into empty ones and passes
 * on the status it gets. A thread must therefore be inside a scope before it calls any of them.
 */
#include "win32/registry_api.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "context/thread_context.h"

namespace hvw::win32 {
namespace {

// Returns the slot itself by reference, so the scope can both read and replace it.
Registry*& CallingThreadsRegistry() {
    return context::CurrentThread().machine.registry;
}

// Ends the process when no registry is set, so the functions below can use the reference without a
// check. CurrentRegistry returns null in that case instead.
Registry& Machine() {
    Registry* const current_registry = CallingThreadsRegistry();
    if (!current_registry) {
        std::fputs("hvw: registry call on a thread without a RegistryScope\n", stderr);
        std::abort();
    }
    return *current_registry;
}

// A null name means the empty one: the key itself, or the default value.
std::string_view Text(LPCSTR text) {
    return text ? std::string_view(text) : std::string_view{};
}

}  // namespace

// The old pointer is saved before the body overwrites it. Only a pointer is kept, so the registry
// must outlive the scope.
RegistryScope::RegistryScope(Registry& registry) : previous_(CallingThreadsRegistry()) {
    CallingThreadsRegistry() = &registry;
}

// Nested scopes must end in reverse order, on the thread that began them, or an outer registry is
// put back too early.
RegistryScope::~RegistryScope() {
    CallingThreadsRegistry() = previous_;
}

Registry* CurrentRegistry() {
    return CallingThreadsRegistry();
}

}  // namespace hvw::win32

using hvw::win32::Machine;
using hvw::win32::Text;

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired,
                   PHKEY phkResult) {
    // A null or empty sub-key opens a second handle on hKey itself.
    return Machine().OpenKey(hKey, Text(lpSubKey), phkResult, samDesired);
}

// Key classes, volatility and security are not kept: nothing in the machine outlives the run.
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/,
                     DWORD /*dwOptions*/, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                     LPDWORD lpdwDisposition) {
    bool created = false;
    const LONG status = Machine().CreateKey(hKey, Text(lpSubKey), phkResult, &created, samDesired);
    // The disposition is written only on success, leaving the caller's variable alone otherwise.
    if (status == ERROR_SUCCESS && lpdwDisposition) {
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return status;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
    if (lpReserved) {
        return ERROR_INVALID_PARAMETER;
    }
    return Machine().QueryValue(hKey, Text(lpValueName), lpType, lpData, lpcbData);
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType,
                    const BYTE* lpData, DWORD cbData) {
    return Machine().SetValue(hKey, Text(lpValueName), dwType, lpData, cbData);
}

LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
    // `cchName` is a local copy, so the name's length does not reach the caller, who has to rely
    // on the terminator.
    return Machine().EnumKey(hKey, dwIndex, lpName, &cchName);
}

// Keys have no class and no write time here: the class answers empty, the time zero.
LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                   LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    if (lpReserved || (lpClass && !lpcchClass)) {
        return ERROR_INVALID_PARAMETER;
    }
    const LONG status = Machine().EnumKey(hKey, dwIndex, lpName, lpcchName);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    if (lpClass) {
        // A class buffer needs room for at least the terminator. The name and its length have
        // already been written by then.
        if (*lpcchClass == 0) {
            return ERROR_MORE_DATA;
        }
        lpClass[0] = '\0';
    }
    if (lpcchClass) {
        *lpcchClass = 0;
    }
    if (lpftLastWriteTime) {
        *lpftLastWriteTime = FILETIME{0, 0};
    }
    return ERROR_SUCCESS;
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                   LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpReserved) {
        return ERROR_INVALID_PARAMETER;
    }
    return Machine().EnumValue(hKey, dwIndex, lpValueName, lpcchValueName, lpType, lpData,
                               lpcbData);
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    // A null sub-key becomes an empty path, which DeleteKey refuses with ERROR_INVALID_PARAMETER.
    return Machine().DeleteKey(hKey, Text(lpSubKey));
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    return Machine().DeleteValue(hKey, Text(lpValueName));
}

LONG RegCloseKey(HKEY hKey) {
    return Machine().CloseKey(hKey);
}
