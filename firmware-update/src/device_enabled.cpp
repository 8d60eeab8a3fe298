/*
 * Decides from the registry whether a network adapter's device is enabled in the current hardware
 * profile. IsDeviceEnabled reads the device id from the driver key, opens the enumeration key for
 * it, directly or for PCI ids by a search, and checks the flags of the instances below. A key or
 * value that cannot be read does not count against the device, so it takes a flag actually read to
 * disable it.
 */
#include <cctype>
#include <cstring>
#include <string>

#include "romsmith/card_adapter.h"
#include "win32/registry_api.h"

namespace romsmith {
namespace {

constexpr DWORD kValueBytes = 200;
constexpr DWORD kInstanceNameChars = 200;
constexpr std::size_t kPciPrefixChars = 4;  // "pci\"
constexpr const char* kProfileEnumNt =
    "system\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Enum\\";
constexpr const char* kProfileEnum9x = "Enum\\";

int CompareNoCase(const char* a, const char* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        // Equal strings end the loop at their common terminator, so count may be larger than
        // either string, as in the search for the best name below.
        if (x != y || x == 0) {
            return x - y;
        }
    }
    return 0;
}

// The key under the current hardware profile's enumeration tree.
LONG OpenProfileEnumKey(const std::string& path, HKEY* key) {
    if (W32N_IsWindowsNT()) {
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kProfileEnumNt + path).c_str(), 0, KEY_READ, key);
    }
    return RegOpenKeyExA(HKEY_CURRENT_CONFIG, (kProfileEnum9x + path).c_str(), 0, KEY_READ, key);
}

// The instances' "CSConfigFlags", up to the first that cannot be read.
BOOL NoInstanceDisabled(HKEY deviceKey) {
    BOOL enabled = TRUE;
    for (DWORD index = 0;; ++index) {
        char name[kInstanceNameChars] = {};
        if (RegEnumKeyA(deviceKey, index, name, kInstanceNameChars) != ERROR_SUCCESS) {
            break;
        }
        HKEY instance = 0;
        if (RegOpenKeyExA(deviceKey, name, 0, KEY_READ, &instance) != ERROR_SUCCESS) {
            break;
        }
        BYTE flags[kValueBytes] = {};
        DWORD size = kValueBytes;
        const LONG read =
            RegQueryValueExA(instance, "CSConfigFlags", nullptr, nullptr, flags, &size);
        RegCloseKey(instance);
        if (read != ERROR_SUCCESS) {
            break;
        }
        // The lowest bit of the first byte marks the instance as disabled. One such instance
        // settles the result, as nothing sets it back to TRUE.
        if ((flags[0] & 1) != 0) {
            enabled = FALSE;
        }
    }
    return enabled;
}

}  // namespace

BOOL IsDeviceEnabled(HKEY driverKey) {
    // One byte more than the size passed to the query, and zeroed, because registry strings can be
    // stored without a terminator.
    char id[kValueBytes + 1] = {};
    DWORD size = kValueBytes;
    if (RegQueryValueExA(driverKey, "MatchingDeviceId", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(id), &size) != ERROR_SUCCESS) {
        return TRUE;
    }
    HKEY deviceKey = 0;
    // PCI ids need a search because the key names there can be longer than the id.
    const LONG opened = CompareNoCase(id, "pci", 3) == 0 ? OpenPciEnumKey(id, &deviceKey)
                                                         : OpenProfileEnumKey(id, &deviceKey);
    if (opened != ERROR_SUCCESS) {
        return TRUE;
    }
    const BOOL enabled = NoInstanceDisabled(deviceKey);
    RegCloseKey(deviceKey);
    return enabled;
}

// Opens the PCI key whose name begins with the device id, ignoring case. On ERROR_SUCCESS the
// caller owns the key and must close it.
LONG OpenPciEnumKey(const char* deviceId, HKEY* key) {
    HKEY pciKey = 0;
    const LONG opened = OpenProfileEnumKey("pci", &pciKey);
    if (opened != ERROR_SUCCESS) {
        return opened;
    }
    // For "pci\ven_1234&dev_5678" this leaves "ven_1234&dev_5678". An id of four characters or
    // fewer leaves an empty prefix, which matches whatever key is enumerated.
    const char* prefix = std::strlen(deviceId) > kPciPrefixChars ? deviceId + kPciPrefixChars : "";
    const std::size_t prefixChars = std::strlen(prefix);
    std::string best;
    for (DWORD index = 0;; ++index) {
        char name[kInstanceNameChars] = {};
        if (RegEnumKeyA(pciKey, index, name, kInstanceNameChars) != ERROR_SUCCESS) {
            break;
        }
        // Among the matches the last in case-insensitive order wins, whatever order they are
        // enumerated in: of two names ending in "rev_01" and "rev_02", the latter is kept.
        if (CompareNoCase(name, prefix, prefixChars) == 0 &&
            (best.empty() || CompareNoCase(name, best.c_str(), kInstanceNameChars) > 0)) {
            best = name;
        }
    }
    // Stays the result when no name matched, so the caller sees a failed open.
    LONG status = ERROR_FILE_NOT_FOUND;
    if (!best.empty()) {
        status = RegOpenKeyExA(pciKey, best.c_str(), 0, KEY_READ, key);
    }
    RegCloseKey(pciKey);
    return status;
}

}  // namespace romsmith
