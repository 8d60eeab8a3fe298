#include "hvxwnds/stored_keys.h"
#include "hvxwnds/wep_keys.h"

namespace hvxwnds {
namespace {

BOOLEAN WriteKeyRecords(AdapterContext& adapter) {
    if (!SetDefaultKeyId(adapter, adapter.keys.default_key_index)) {
        return FALSE;
    }
    for (UINT slot = 0; slot < kKeySlotCount; ++slot) {
        if (!SetDefaultKey(adapter, slot, adapter.keys.key_slots[slot].key,
                           adapter.keys.key_length)) {
            return FALSE;
        }
    }
    return WriteWepFlags(adapter);
}

}  // namespace

// Later configurations write the slots as they stand: the request handlers may have changed
// them since.
NDIS_STATUS BuildWepKeys(AdapterContext& adapter) {
    if (!adapter.card.wep_capable) {
        return NDIS_STATUS_SUCCESS;
    }
    if (!adapter.keys.keys_built) {
        adapter.keys.keys_built = 1;
        LoadStoredKeys(adapter);
    }
    if (!WriteKeyRecords(adapter)) {
        adapter.card.wep_capable = 0;
        return NDIS_STATUS_FAILURE;
    }
    return NDIS_STATUS_SUCCESS;
}

}  // namespace hvxwnds
