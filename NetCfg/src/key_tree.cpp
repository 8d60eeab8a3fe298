/*
 * Copies and deletes whole registry trees. CopyMachineKey works below HKEY_LOCAL_MACHINE: it
 * refuses overlapping paths, opens the source, clears the destination and gives both open keys to
 * CopyRegKeyTree. That copies subkeys before values, and CopySubKey calls it again for each child.
 * DeleteRegKeyTree also recurses, as RegDeleteKeyA does not remove a key that still has subkeys.
 * The copying functions pass a failing status through Succeeded, while deletion returns the status
 * itself.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "hvxwcfg/registry_keys.h"
#include "value_key.h"

namespace hvxwcfg {
namespace {

using KeyName = std::array<CHAR, kRegTextBufferSize>;

// Windows' longest value name and its terminator.
constexpr DWORD kValueNameBufferSize = 16384;

LONG FirstSubKey(HKEY key, KeyName& name) {
    DWORD size = name.size();
    return RegEnumKeyExA(key, 0, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
}

BOOL CopySubKey(HKEY source, HKEY destination, LPCSTR name) {
    HKEY from = 0;
    if (const LONG status = RegOpenKeyExA(source, name, 0, KEY_ALL_ACCESS, &from);
        status != ERROR_SUCCESS) {
        return Succeeded(status);
    }
    HKEY to = 0;
    const LONG created = RegCreateKeyExA(destination, name, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, &to, nullptr);
    // The recursion holds two open handles for each level of the tree; both are closed below
    // whether or not the copy worked.
    const BOOL copied = created == ERROR_SUCCESS ? CopyRegKeyTree(from, to) : Succeeded(created);
    if (created == ERROR_SUCCESS) {
        RegCloseKey(to);
    }
    RegCloseKey(from);
    return copied;
}

// Counting up the index is sound only while the source's list of subkeys stays the same, one
// reason why CopyMachineKey refuses a destination inside the source.
BOOL CopySubKeys(HKEY source, HKEY destination) {
    for (DWORD index = 0;; ++index) {
        KeyName name{};
        // The call replaces the buffer size with the length of the name, so it is set afresh for
        // each index.
        DWORD size = name.size();
        const LONG status =
            RegEnumKeyExA(source, index, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            return TRUE;
        }
        if (status != ERROR_SUCCESS) {
            return Succeeded(status);
        }
        if (!CopySubKey(source, destination, name.data())) {
            return FALSE;
        }
    }
}

// Values of any size: the data size is asked first, so no value is skipped for not fitting.
LONG CopyValue(HKEY source, HKEY destination, DWORD index) {
    std::vector<CHAR> name(kValueNameBufferSize);
    DWORD name_size = name.size();
    DWORD data_size = 0;
    LONG status = RegEnumValueA(source, index, name.data(), &name_size, nullptr, nullptr, nullptr,
                                &data_size);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    std::vector<BYTE> data(data_size);
    DWORD type = REG_NONE;
    // The first call left the name's length here, without its terminator; unless it is reset, the
    // second call would find the buffer too small.
    name_size = name.size();
    status = RegEnumValueA(source, index, name.data(), &name_size, nullptr, &type, data.data(),
                           &data_size);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    // A key's default value is listed with an empty name, and setting an empty name writes the
    // default value again.
    return RegSetValueExA(destination, name.data(), 0, type, data.data(), data_size);
}

BOOL CopyValues(HKEY source, HKEY destination) {
    for (DWORD index = 0;; ++index) {
        const LONG status = CopyValue(source, destination, index);
        if (status == ERROR_NO_MORE_ITEMS) {
            return TRUE;
        }
        if (status != ERROR_SUCCESS) {
            return Succeeded(status);
        }
    }
}

// Empty parts are dropped, so doubled, leading and trailing backslashes make no difference:
// "Software\\Abc\" gives SOFTWARE and ABC.
std::vector<std::string> PathComponents(std::string_view path) {
    std::vector<std::string> components;
    while (!path.empty()) {
        const std::size_t cut = path.find('\\');
        std::string component(path.substr(0, cut));
        for (CHAR& c : component) {
            c = static_cast<CHAR>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (!component.empty()) {
            components.push_back(std::move(component));
        }
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    }
    return components;
}

// Key names compare without case; an empty path is HKEY_LOCAL_MACHINE itself.
bool Overlap(LPCSTR first, LPCSTR second) {
    const auto a = PathComponents(first);
    const auto b = PathComponents(second);
    // Paths overlap when the shorter is the beginning of the longer, part by part: "A\B" overlaps
    // "a\b\C" but not "A\BC". An empty path has no parts and so overlaps every path.
    const std::size_t common = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
}

}  // namespace

LONG DeleteRegKeyTree(HKEY parent, LPCSTR sub_key) {
    // An empty name would open the parent itself, and the loop would then delete the parent's
    // subkeys.
    if (!sub_key || sub_key[0] == '\0') {
        return ERROR_BADKEY;
    }
    HKEY key = 0;
    LONG status = RegOpenKeyExA(parent, sub_key, 0, KEY_ENUMERATE_SUB_KEYS | DELETE, &key);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    for (;;) {
        KeyName child{};
        // The first subkey is asked for each time, because deleting one moves the others down; a
        // rising index would skip some.
        status = FirstSubKey(key, child);
        if (status == ERROR_NO_MORE_ITEMS) {
            // The key's own handle is still open here; Windows marks the key as deleted and drops
            // it when the last handle closes.
            status = RegDeleteKeyA(parent, sub_key);
            break;
        }
        if (status != ERROR_SUCCESS) {
            break;
        }
        // The first failure ends the loop, which leaves the subkeys already deleted gone and the
        // key itself in place.
        status = DeleteRegKeyTree(key, child.data());
        if (status != ERROR_SUCCESS) {
            break;
        }
    }
    RegCloseKey(key);
    return status;
}

// Values are copied only if all the subkeys were. Both handles stay the caller's to close.
BOOL CopyRegKeyTree(HKEY source, HKEY destination) {
    return CopySubKeys(source, destination) && CopyValues(source, destination);
}

BOOL CopyMachineKey(LPCSTR source, LPCSTR destination) {
    if (!source || !destination || Overlap(source, destination)) {
        return Succeeded(ERROR_INVALID_PARAMETER);
    }
    HKEY from = 0;
    // The source is opened before the destination is deleted, so a missing source leaves the
    // destination as it was.
    if (const LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, source, 0, KEY_ALL_ACCESS, &from);
        status != ERROR_SUCCESS) {
        return Succeeded(status);
    }
    // A destination that does not exist yet gives an error here, which does not matter, as the key
    // is created next.
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, destination);
    HKEY to = 0;
    const LONG created =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, destination, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &to, nullptr);
    const BOOL copied = created == ERROR_SUCCESS ? CopyRegKeyTree(from, to) : Succeeded(created);
    if (created == ERROR_SUCCESS) {
        RegCloseKey(to);
    }
    RegCloseKey(from);
    return copied;
}

}  // namespace hvxwcfg
