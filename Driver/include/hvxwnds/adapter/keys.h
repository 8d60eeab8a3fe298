#pragma once

// The adapter record's WEP state: the four default keys and how they are used, the work area
// where stored settings become keys, and the key caches of the codec and the data path.

#include "hvxwnds/wep_key_cache.h"
#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr ULONG kKeyCacheBytes = kWepKeyCacheSize;
inline constexpr ULONG kKeyTextWorkAreaBytes = 348;
inline constexpr UINT kKeySlotCount = 4;
inline constexpr UINT kKeySlotBytes = 15;

// A default WEP key; present once a key record was written for the slot.
struct KeySlot {
    UCHAR key[kKeySlotBytes];
    UCHAR present;
};

struct KeyState {
    KeySlot key_slots[kKeySlotCount];
    UCHAR default_key_index;
    ULONG key_length;
    UCHAR exclude_unencrypted;
    UCHAR wep_flags;
    UCHAR encryption_seen;
    UCHAR keys_built;
    UCHAR key_text_work_area[kKeyTextWorkAreaBytes];
    WepKeyCache codec_cache;  // the key text codec's own block
    WepKeyCache* key_cache;   // the data path's, kKeyCacheBytes, tag "Z2WP"
};

}  // namespace hvxwnds
