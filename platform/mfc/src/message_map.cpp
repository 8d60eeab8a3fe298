/*
 * Finds the handler entry for a message by searching a class's own map and then its base classes'
 * maps, so the most derived match wins.
 */
#include "mfc/message_map.h"

namespace {

bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id) {
    if (entry.registered != nullptr) {
        return entry.registered() == message;
    }
    if (entry.nMessage != message) {
        return false;
    }
    if (entry.nMessage == WM_COMMAND || entry.nMessage == WM_NOTIFY) {
        // nID to nLastID is an inclusive range: an entry for 100 to 102 takes 102 but not 103.
        return entry.nCode == code && id >= entry.nID && id <= entry.nLastID;
    }
    return true;
}

}  // namespace

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                            UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap == nullptr ? nullptr : map->pfnGetBaseMap()) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->handler != nullptr; ++entry) {
            if (Matches(*entry, message, code, id)) {
                return entry;
            }
        }
    }
    return nullptr;
}
