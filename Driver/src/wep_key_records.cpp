/*
 * Builds the card's WEP records from the adapter's key and station settings and writes them
 * through WriteWordRecord or WriteRecord. Removing a key takes the same path as setting one and
 * then sends a mask of the slots still marked present, so those flags must be up to date before
 * the mask is built. The returned BOOLEAN tells the caller whether the write succeeded.
 */
#include "hvxwnds/records.h"
#include "hvxwnds/wep_keys.h"
#include "little_endian.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvxwnds {

USHORT WepFlagsOf(const AdapterContext& adapter) {
    USHORT flags = adapter.keys.wep_flags;
    if (adapter.station.WepReq != 0) {
        flags |= kWepFlagOn;
    }
    // The exclude bit is added only while decryption is left to the card.
    if (adapter.keys.exclude_unencrypted && !adapter.station.DecryptInDriver) {
        flags |= kWepFlagExcludeUnencrypted;
    }
    if (adapter.station.EncryptInDriver) {
        flags |= kWepFlagEncryptInDriver;
    }
    if (adapter.station.DecryptInDriver) {
        flags |= kWepFlagDecryptInDriver;
    }
    return flags;
}

BOOLEAN WriteWepFlags(AdapterContext& adapter) {
    adapter.keys.encryption_seen = 0;
    return WriteWordRecord(adapter, RID_WEP_FLAGS, WepFlagsOf(adapter));
}

BOOLEAN SetDefaultKeyId(AdapterContext& adapter, UCHAR id) {
    adapter.keys.default_key_index = id;
    // The index moves into the top two bits of the byte: 2 gives 0x80 and 3 gives 0xC0.
    adapter.transmit.tx_key_id_byte = static_cast<UCHAR>(id << 6);
    return WriteWordRecord(adapter, RID_DEFAULT_KEY_ID, id);
}

// A slot whose write failed does not count as present: the card may hold nothing there.
BOOLEAN SetDefaultKey(AdapterContext& adapter, UINT slot, const UCHAR* key, UINT length) {
    adapter.keys.encryption_seen = 0;
    if (slot >= kKeySlotCount || length == 0 || length > kKeySlotBytes) {
        return FALSE;
    }
    const USHORT record_length = RidDefaultKeyLength(static_cast<USHORT>(length));
    UCHAR record[RidRecordBytes(RidDefaultKeyLength(kKeySlotBytes))] = {};
    StoreLe16(record + RID_RECORD_LENGTH_OFFSET, record_length);
    StoreLe16(record + RID_RECORD_RID_OFFSET, static_cast<USHORT>(RID_DEFAULT_KEY0 + slot));
    NdisMoveMemory(record + RID_RECORD_DATA_OFFSET, key, length);
    const BOOLEAN written = WriteRecord(adapter, record);
    adapter.keys.key_slots[slot].present = written ? 1 : 0;
    return written;
}

BOOLEAN RemoveKey(AdapterContext& adapter, UINT slot) {
    adapter.keys.encryption_seen = 0;
    if (slot >= kKeySlotCount) {
        return FALSE;
    }
    constexpr UCHAR kZeroKey[5] = {};
    SetDefaultKey(adapter, slot, kZeroKey, sizeof kZeroKey);
    // A successful SetDefaultKey has just marked the slot present, so this clear has to follow it.
    // With slots 0 and 2 left, the mask becomes 0x0005.
    adapter.keys.key_slots[slot].present = 0;
    USHORT presence = 0;
    for (UINT n = 0; n < kKeySlotCount; ++n) {
        if (adapter.keys.key_slots[n].present) {
            presence |= static_cast<USHORT>(1U << n);
        }
    }
    return WriteWordRecord(adapter, RID_KEY_PRESENCE, presence);
}

}  // namespace hvxwnds
