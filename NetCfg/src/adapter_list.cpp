/*
 * Collects network adapters from the registry into one heap block of text pairs, a name and then a
 * description, each with its terminator. The listing functions open a key, walk the sub-keys whose
 * names begin with a digit, let the caller's callback accept or refuse each adapter and append the
 * accepted ones. ForEachPair then walks the block by its pair count, and FreeAdapterList has to
 * release it afterwards.
 */
#include "hvxwcfg/adapter_list.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hvxwcfg/adapter_keys.h"
#include "hvxwcfg/registry_keys.h"
#include "hvxwcfg/registry_values.h"

namespace hvxwcfg {
namespace {

constexpr DWORD kClassNameBuffer = 16;

bool BeginsWithDigit(LPCSTR name) {
    return name[0] != '\0' && std::isdigit(static_cast<unsigned char>(name[0])) != 0;
}

// The pair whole or not at all: false when memory ran out.
bool AppendPair(AdapterList& list, LPCSTR name, LPCSTR description) {
    const DWORD before = list.used;
    if (!AppendString(list, name) || !AppendString(list, description)) {
        // Taking back the byte count is enough: the block may stay larger, and the next append
        // writes over the orphaned name.
        list.used = before;
        return false;
    }
    ++list.pairs;
    return true;
}

// The empty text that ends a list with pairs; without memory for it the pairs still count.
void EndList(AdapterList& list) {
    if (list.pairs > 0) {
        AppendString(list, "");
    }
}

// Hands visit the sub-key names that begin with a digit until it returns false. name_buffer must
// not exceed kRegTextBufferSize, the size of the local buffer.
template <typename Visit>
void EnumerateSubKeys(HKEY key, DWORD name_buffer, Visit visit) {
    CHAR name[kRegTextBufferSize] = {};
    // Any status but success ends the walk, so a name too long for name_buffer stops it just as
    // the end of the keys does.
    for (DWORD index = 0; RegEnumKeyA(key, index, name, name_buffer) == ERROR_SUCCESS; ++index) {
        if (BeginsWithDigit(name) && !visit(name)) {
            return;
        }
    }
}

HKEY OpenForReading(LPCSTR path) {
    HKEY key = 0;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) == ERROR_SUCCESS ? key : 0;
}

}  // namespace

BOOL AppendString(AdapterList& list, LPCSTR text) {
    const std::size_t length = std::strlen(text) + 1;
    // realloc treats a null block as a first allocation. On failure the old block stays valid and
    // in the list, which is why the result is checked before it replaces list.block.
    void* grown = std::realloc(list.block, list.used + length);
    if (grown == nullptr) {
        return FALSE;
    }
    list.block = static_cast<LPSTR>(grown);
    std::memcpy(list.block + list.used, text, length);
    list.used += static_cast<DWORD>(length);
    return TRUE;
}

void FreeAdapterList(AdapterList& list) {
    std::free(list.block);
    list = AdapterList{};
}

AdapterList ListClassAdapters(DWORD version, const AcceptFunction& accept) {
    AdapterList list;
    const HKEY key = OpenForReading(ClassListKey(version).c_str());
    if (key == 0) {
        return list;
    }
    EnumerateSubKeys(key, kClassNameBuffer, [&](LPCSTR name) {
        // A prefix such as "[0001] " takes 7 characters and leaves kRegTextBufferSize - 7 for the
        // value; the extra byte holds the terminator that ReadRegStringEx sets behind a full read.
        CHAR description[kRegTextBufferSize + 1] = {};
        const int prefix = std::snprintf(description, sizeof description, "[%s] ", name);
        const auto room = static_cast<DWORD>(kRegTextBufferSize - prefix);
        if (!ReadRegStringEx(key, name, "DriverDesc", description + prefix, room) ||
            !accept(key, name, description)) {
            // True goes on with the next key, so an adapter without a description or refused by
            // the callback is skipped; only a failed AppendPair stops the walk.
            return true;
        }
        return AppendPair(list, name, description);
    });
    RegCloseKey(key);
    EndList(list);
    return list;
}

// The pair's name is the card's service name, not the numbered sub-key, because the NT 4 driver
// path is built from the service. The callback gets the path of the service's Parameters key below
// HKEY_LOCAL_MACHINE.
AdapterList ListNt4Adapters(const AcceptFunction& accept) {
    AdapterList list;
    const HKEY key = OpenForReading(kNt4NetworkCardsKey);
    if (key == 0) {
        return list;
    }
    EnumerateSubKeys(key, kRegTextBufferSize, [&](LPCSTR name) {
        CHAR title[kRegTextBufferSize] = {};
        CHAR service[kRegTextBufferSize] = {};
        if (!ReadRegString(key, name, "Title", title) ||
            !ReadRegString(key, name, "ServiceName", service)) {
            return true;
        }
        const std::string parameters = std::string(kServicesKey) + service + "\\Parameters";
        // A path that would not fit a buffer of kRegTextBufferSize with its terminator skips the
        // card.
        if (parameters.size() >= kRegTextBufferSize ||
            !accept(HKEY_LOCAL_MACHINE, parameters.c_str(), title)) {
            return true;
        }
        return AppendPair(list, service, title);
    });
    RegCloseKey(key);
    EndList(list);
    return list;
}

// The title is judged before the service name is read, so a refused card costs one read; no driver
// path is built for the callback.
AdapterList ListNt4AdaptersByTitle(const std::function<BOOL(LPCSTR title)>& accept) {
    AdapterList list;
    const HKEY key = OpenForReading(kNt4NetworkCardsKey);
    if (key == 0) {
        return list;
    }
    EnumerateSubKeys(key, kClassNameBuffer, [&](LPCSTR name) {
        CHAR title[kRegTextBufferSize] = {};
        CHAR service[kRegTextBufferSize] = {};
        if (!ReadRegString(key, name, "Title", title) || !accept(title) ||
            !ReadRegString(key, name, "ServiceName", service)) {
            return true;
        }
        return AppendPair(list, service, title);
    });
    RegCloseKey(key);
    EndList(list);
    return list;
}

// Counts pairs rather than looking for the closing empty text, which is absent when memory ran
// out. With no pairs the block is not read and may be null.
void ForEachPair(const AdapterList& list, const std::function<bool(LPCSTR, LPCSTR)>& visit) {
    LPCSTR at = list.block;
    for (DWORD pair = 0; pair < list.pairs; ++pair) {
        LPCSTR name = at;
        LPCSTR description = name + std::strlen(name) + 1;
        at = description + std::strlen(description) + 1;
        if (!visit(name, description)) {
            return;
        }
    }
}

}  // namespace hvxwcfg
