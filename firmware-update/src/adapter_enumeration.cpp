/*
 * Fills a list box with the network adapters found in the registry. NetworkClassKey picks the key
 * for the running Windows family and version, and EnumerateAdapters walks its subkeys in order.
 * Each subkey name goes to W32N for a record, whose leading text becomes the list item.
 */
#include "network_class_key.h"
#include "romsmith/card_adapter.h"
#include "win32/registry_api.h"

namespace romsmith {
namespace {

constexpr DWORD kSubkeyNameChars = 16;

}  // namespace

const char* NetworkClassKey() {
    if (!W32N_IsWindowsNT()) {
        return "System\\CurrentControlSet\\Services\\Class\\Net";
    }
    if (W32N_OSGetPlatformVersion(W32N_VERSION_MAJOR) < 5) {
        return "Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";
    }
    return "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}";
}

// The list stops at the first subkey that is no adapter, so every item's data is the index of
// its subkey.
BOOL EnumerateAdapters(AdapterListBox& list) {
    HKEY classKey = 0;
    // If the key cannot be opened, the list stays as it was and the result is still TRUE.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, NetworkClassKey(), 0, KEY_READ, &classKey) !=
        ERROR_SUCCESS) {
        return TRUE;
    }
    for (DWORD index = 0;; ++index) {
        char name[kSubkeyNameChars] = {};
        if (RegEnumKeyA(classKey, index, name, kSubkeyNameChars) != ERROR_SUCCESS) {
            break;
        }
        BYTE record[W32N_ADAPTER_INFO_BYTES] = {};
        if (W32N_GetAdapterRegistryInfo(record, name) != 0) {
            break;
        }
        // Ends the leading text just before the device name, so AddString cannot read on into it.
        record[W32N_DEVICE_NAME_OFFSET - 1] = 0;
        const int position = list.AddString(reinterpret_cast<const char*>(record));
        // The position equals the subkey index only if the list starts empty and does not sort.
        list.SetItemData(position, static_cast<DWORD>(position));
    }
    RegCloseKey(classKey);
    return TRUE;
}

}  // namespace romsmith
