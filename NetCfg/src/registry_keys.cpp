/*
 * Opens a registry path one component at a time, creating the keys that are missing, and hands the
 * last handle to the caller to close. Failure gives 0 with the reason in the thread's last error.
 */
#include "hvxwcfg/registry_keys.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "win32/last_error.h"

namespace hvxwcfg {

// The machine's code page has no double-byte characters, so every backslash byte separates.
HKEY CreateRegKeyPath(HKEY root, LPCSTR path) {
    if (!path || std::strlen(path) >= kRegTextBufferSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An empty path skips the loop and returns the root itself.
    HKEY current = root;
    for (std::string_view rest(path); !rest.empty();) {
        const std::size_t cut = rest.find('\\');
        const std::string component(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        HKEY next = 0;
        const LONG status =
            RegCreateKeyExA(current, component.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &next, nullptr);
        // Each parent is closed once its child has been tried, also on failure; the root belongs
        // to the caller.
        if (current != root) {
            RegCloseKey(current);
        }
        if (status != ERROR_SUCCESS) {
            SetLastError(static_cast<DWORD>(status));
            return 0;
        }
        current = next;
    }
    return current;
}

HKEY CreateServiceKey(LPCSTR name) {
    std::string path = R"(System\CurrentControlSet\Services)";
    // Without a name the result is the services key itself.
    if (name && name[0] != '\0') {
        path.append("\\").append(name);
    }
    return CreateRegKeyPath(HKEY_LOCAL_MACHINE, path.c_str());
}

}  // namespace hvxwcfg
