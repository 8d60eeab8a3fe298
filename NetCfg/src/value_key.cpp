/*
 * Reads and writes one registry value per call, through a key opened just for that call. ReadValue
 * and WriteValue each build a ValueKey, return its status if the open failed, and otherwise use
 * its handle, which the destructor releases on the way out. Succeeded turns the code they return
 * into the BOOL and last-error form.
 */
#include "value_key.h"

#include <vector>

#include "win32/last_error.h"

namespace hvxwcfg {

ValueKey::ValueKey(HKEY key, LPCSTR sub_key, Access access) : key_(key) {
    if (!sub_key || sub_key[0] == '\0') {
        return;
    }
    status_ = access == Access::kRead
                  ? RegOpenKeyExA(key, sub_key, 0, KEY_QUERY_VALUE, &key_)
                  : RegCreateKeyExA(key, sub_key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    // Stays false for the caller's own key, so the destructor does not close a handle that it was
    // merely lent.
    owned_ = status_ == ERROR_SUCCESS;
}

ValueKey::~ValueKey() {
    if (owned_) {
        RegCloseKey(key_);
    }
}

// Through a buffer of our own: the registry does not promise to leave the caller's alone when
// the value does not fit.
LONG ReadValue(HKEY key, LPCSTR sub_key, LPCSTR name, BYTE* buffer, DWORD* size) {
    const ValueKey source(key, sub_key, ValueKey::Access::kRead);
    if (source.status() != ERROR_SUCCESS) {
        return source.status();
    }
    std::vector<BYTE> data(*size);
    DWORD read = *size;
    const LONG status = RegQueryValueExA(source.get(), name, nullptr, nullptr, data.data(), &read);
    // With `*size` at 4, a 10-byte value gives ERROR_MORE_DATA and the copy is skipped.
    if (status == ERROR_SUCCESS) {
        std::copy(data.begin(), data.begin() + read, buffer);
        *size = read;
    }
    return status;
}

LONG WriteValue(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD type, const BYTE* data, DWORD size) {
    const ValueKey target(key, sub_key, ValueKey::Access::kWrite);
    if (target.status() != ERROR_SUCCESS) {
        return target.status();
    }
    return RegSetValueExA(target.get(), name, 0, type, data, size);
}

BOOL Succeeded(LONG status) {
    if (status != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(status));
        return FALSE;
    }
    return TRUE;
}

}  // namespace hvxwcfg
