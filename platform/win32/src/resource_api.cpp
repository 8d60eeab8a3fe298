/*
 * Implements the Win32 calls that find, load and lock a module's resources and read its strings.
 * FindResourceA looks a resource up and records its address in a list kept for the calling
 * process; the handle it returns is a position in that list. LoadResource passes the handle
 * through and LockResource turns it back into the address. LoadStringA goes straight to the string
 * and needs no handle.
 */
#include "win32/resource_api.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "resource_lookup.h"
#include "win32/calling_thread.h"
#include "win32/last_error.h"
#include "win32/module_table.h"
#include "win32/process.h"
#include "win32/user_side.h"

namespace hvw::win32 {
namespace {

inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// The resources a process found, by the handle it was given for each (its index plus one).
struct FoundResources {
    // Entries are only added, never removed, since removing one would change what later handles
    // mean. The pointers do not own the resources.
    std::vector<const void*> found;
};

// Finding the same resource again gives the same handle. The first is 1, so 0 stays free to mean
// failure.
HANDLE32 HandleFor(const void* resource) {
    std::vector<const void*>& found = CallingProcess().State<FoundResources>().found;
    const auto at = std::find(found.begin(), found.end(), resource);
    if (at != found.end()) {
        return static_cast<HANDLE32>(at - found.begin()) + 1;
    }
    found.push_back(resource);
    return static_cast<HANDLE32>(found.size());
}

}  // namespace

}  // namespace hvw::win32

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    const hvw::win32::ResourceModule* resources = hvw::win32::ResourcesOf(hModule);
    const hvw::win32::NameOrOrdinal type = hvw::win32::ResourceName(lpType);
    const hvw::win32::NameOrOrdinal name = hvw::win32::ResourceName(lpName);
    if (resources == nullptr) {
        SetLastError(hvw::win32::ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    const void* found = nullptr;
    // Dialogs and menus have lookups of their own; every other type goes through FindRaw.
    if (type == hvw::win32::NameOrOrdinal(RT_DIALOG)) {
        found = resources->FindDialog(name);
    } else if (type == hvw::win32::NameOrOrdinal(RT_MENU)) {
        found = resources->FindMenu(name);
    } else {
        found = resources->FindRaw(type, name);
    }
    if (found == nullptr) {
        SetLastError(resources->Has(type, name) ? hvw::win32::ERROR_RESOURCE_TYPE_NOT_FOUND
                                                : hvw::win32::ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    return hvw::win32::HandleFor(found);
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
    return hResInfo;
}

LPVOID LockResource(HGLOBAL hResData) {
    const std::vector<const void*>& found =
        hvw::win32::CallingProcess().State<hvw::win32::FoundResources>().found;
    // Valid handles run from 1 to the size of the list, so handle 3 reads index 2.
    if (hResData == 0 || hResData > found.size()) {
        return nullptr;
    }
    return const_cast<void*>(found[hResData - 1]);
}

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    const hvw::win32::ResourceModule* resources = hvw::win32::ResourcesOf(hInstance);
    const std::string* text = resources == nullptr ? nullptr : resources->FindString(uID);
    // Must come before any write, since even an empty result needs one byte for the terminator.
    if (lpBuffer == nullptr || cchBufferMax <= 0) {
        return 0;
    }
    if (text == nullptr) {
        lpBuffer[0] = '\0';
        SetLastError(hvw::win32::ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // Cuts the text to leave room for the terminator: 10 characters into a buffer of 5 gives 4
    // characters, and 4 is returned.
    const std::size_t length = std::min(text->size(), static_cast<std::size_t>(cchBufferMax - 1));
    std::memcpy(lpBuffer, text->data(), length);
    lpBuffer[length] = '\0';
    return static_cast<int>(length);
}
