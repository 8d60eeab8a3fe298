// 802.11 MIB attribute get and set through a MibRecord.

#include "hvxwnds/commands.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/requests.h"
#include "hvxwnds/station_config.h"
#include "hvxwnds/wep_keys.h"
#include "private_requests.h"
#include "request_handlers.h"

namespace hvxwnds {
namespace {

// The value starts right behind the header, which holds the attribute, status and data length
// fields.
constexpr ULONG kHeader = MIB_RECORD_HEADER_BYTES;
// The longest SSID that 802.11 allows, in bytes.
constexpr ULONG kLargestDesiredSsid = 32;

// The attributes refused as not supported on a card without WEP. MIB_PRIVACY_OPTION_IMPLEMENTED is
// left out on purpose of use: it is how a caller asks whether the card has WEP, so it must be
// answered on either kind.
bool IsWepAttribute(ULONG attribute) {
    switch (attribute) {
        case MIB_WEP_DEFAULT_KEY_INDEX:
        case MIB_WEP_DEFAULT_KEY_VALUE:
        case MIB_PRIVACY_INVOKED:
        case MIB_WEP_DEFAULT_KEY_ID:
        case MIB_EXCLUDE_UNENCRYPTED:
            return true;
        default:
            return false;
    }
}

void MarkFailed(UCHAR* record) {
    StoreLe32(record + MIB_RECORD_STATUS_OFFSET, MIB_STATUS_FAILURE);
}

// The data bytes a get answers, 0 for an attribute it does not answer.
ULONG GetDataBytes(const AdapterContext& adapter, ULONG attribute) {
    switch (attribute) {
        case MIB_PRIVACY_OPTION_IMPLEMENTED:
        case MIB_POWER_MANAGEMENT_MODE:
        case MIB_DESIRED_BSS_TYPE:
        case MIB_WEP_DEFAULT_KEY_INDEX:
        case MIB_PRIVACY_INVOKED:
        case MIB_WEP_DEFAULT_KEY_ID:
        case MIB_EXCLUDE_UNENCRYPTED:
        case MIB_PHY_TYPE:
        case MIB_CURRENT_REG_DOMAIN:
        case MIB_CURRENT_CHANNEL:
            return 1;
        case MIB_RTS_THRESHOLD:
        case MIB_FRAGMENTATION_THRESHOLD:
            return 2;
        case MIB_TX_TALLY3:
        case MIB_TX_TALLY4:
        case MIB_RX_TALLY13:
        case MIB_RX_TALLY14:
            return 4;
        // This can be 0 when no SSID is set, which GetMibAttribute has to tell apart from the 0 of
        // an attribute without an answer.
        case MIB_DESIRED_SSID:
            return NarrowTextLength(adapter.station.desired_ssid);
        default:
            return 0;
    }
}

// The default stands for MIB_RX_TALLY14, but it would also take any other value, so the attribute
// must already be known to be a tally.
ULONG TallyEntry(ULONG attribute) {
    switch (attribute) {
        case MIB_TX_TALLY3:
            return TALLY_TX_VOLUME_A;
        case MIB_TX_TALLY4:
            return TALLY_TX_VOLUME_B;
        case MIB_RX_TALLY13:
            return TALLY_RX_VOLUME_A;
        default:
            return TALLY_RX_VOLUME_B;
    }
}

// Writes the value at `data`; false when the card could not be read.
bool GetValue(AdapterContext& adapter, ULONG attribute, UCHAR* data) {
    // Relies on GetDataBytes having accepted the attribute and on the caller having checked the
    // room at data. A new readable attribute needs a case in both switches; with one in
    // GetDataBytes alone it would be answered here as a tally.
    switch (attribute) {
        case MIB_PRIVACY_OPTION_IMPLEMENTED:
            data[0] = adapter.card.wep_capable;
            return true;
        case MIB_POWER_MANAGEMENT_MODE:
            data[0] = static_cast<UCHAR>(adapter.station.PSMode);
            return true;
        case MIB_DESIRED_SSID: {
            const USHORT length = NarrowTextLength(adapter.station.desired_ssid);
            if (length != 0) {
                NdisMoveMemory(data, adapter.station.desired_ssid.text, length);
            }
            return true;
        }
        case MIB_DESIRED_BSS_TYPE:
            data[0] = static_cast<UCHAR>(adapter.station.port_type);
            return true;
        case MIB_WEP_DEFAULT_KEY_INDEX:
            // Slots count from 0 in the adapter and from 1 in the MIB, so slot 0 is reported as 1.
            // The setters subtract the 1 again.
            data[0] = static_cast<UCHAR>(adapter.requests.mib_key_slot + 1);
            return true;
        case MIB_PRIVACY_INVOKED:
            data[0] = adapter.station.WepReq;
            return true;
        case MIB_WEP_DEFAULT_KEY_ID:
            data[0] = static_cast<UCHAR>(adapter.keys.default_key_index + 1);
            return true;
        case MIB_EXCLUDE_UNENCRYPTED:
            data[0] = adapter.keys.exclude_unencrypted;
            return true;
        case MIB_RTS_THRESHOLD:
            StoreLe16(data, static_cast<USHORT>(adapter.station.RTSThresh));
            return true;
        case MIB_FRAGMENTATION_THRESHOLD:
            StoreLe16(data, static_cast<USHORT>(adapter.station.FragThresh));
            return true;
        case MIB_PHY_TYPE:
            data[0] = adapter.card.phy_type;
            return true;
        case MIB_CURRENT_REG_DOMAIN:
            data[0] = adapter.card.regulatory_domain;
            return true;
        case MIB_CURRENT_CHANNEL:
            // The channel comes from a call that can fail, unlike the cases answered from adapter
            // fields, and its failure becomes a failed get.
            return ReadCurrentChannel(adapter, data) != FALSE;
        default:  // the tallies
            RequestTallies(adapter);
            StoreLe32(data, adapter.link.tally_sums[TallyEntry(attribute)]);
            return true;
    }
}

// Ends a get that has at least a full header to write to. The zero data length keeps the caller
// from taking whatever lies behind the header for a value.
NDIS_STATUS FailGet(UCHAR* record, NDIS_STATUS status) {
    MarkFailed(record);
    StoreLe32(record + MIB_RECORD_DATA_LENGTH_OFFSET, 0);
    return status;
}

// A set's value checks; `data_length` bytes at `data` are in the buffer.
struct MibSet {
    AdapterContext& adapter;
    ULONG attribute;
    const UCHAR* data;
    ULONG data_length;
    // Points at the caller's byte count, header included, which the setters update to the size
    // they want.
    ULONG* needed;

    // Updates the count on success as well as on failure. Data longer than the setter needs is
    // accepted and the surplus ignored.
    bool Needs(ULONG bytes) {
        *needed = kHeader + bytes;
        return data_length >= bytes;
    }
};

NDIS_STATUS SetPowerManagement(MibSet& set) {
    if (!set.Needs(1)) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    const UCHAR value = set.data[0];
    // Values 1 to 3 are accepted. PSMode is stored after SetPowerSave succeeds, so a refusal
    // leaves the old mode on record.
    if (value < 1 || value > 3) {
        return NDIS_STATUS_INVALID_DATA;
    }
    if (!SetPowerSave(set.adapter, value)) {
        return NDIS_STATUS_FAILURE;
    }
    set.adapter.station.PSMode = value;
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS SetDesiredSsid(MibSet& set) {
    // An SSID has no fixed size, so an overlong one is answered with the largest size allowed: 40
    // bytes of data report the header plus 32. A length of 0 passes this check and goes on to
    // ReplaceText.
    if (set.data_length > kLargestDesiredSsid) {
        *set.needed = kHeader + kLargestDesiredSsid;
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    *set.needed = kHeader + set.data_length;
    return ReplaceText(set.adapter.station.desired_ssid, set.data,
                       static_cast<USHORT>(set.data_length));
}

// Chooses the slot that a later MIB_WEP_DEFAULT_KEY_VALUE set will write. It changes only this
// selector, not the key used for sending, which SetKeyId handles.
NDIS_STATUS SetKeySlotSelector(MibSet& set) {
    if (!set.Needs(1)) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    if (set.data[0] < 1 || set.data[0] > kKeySlotCount) {
        return NDIS_STATUS_INVALID_DATA;
    }
    set.adapter.requests.mib_key_slot = static_cast<UCHAR>(set.data[0] - 1);
    return NDIS_STATUS_SUCCESS;
}

// The slot keeps its old bytes when the card refuses the key.
NDIS_STATUS SetKeyValue(MibSet& set) {
    *set.needed = kHeader + set.adapter.keys.key_length;
    // WEP keys have 5 or 13 bytes. Another length, even a longer one, gets the too short status,
    // and the needed size then reflects the key length now in use.
    if (set.data_length != 5 && set.data_length != 13) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    // The remainder keeps the index inside key_slots whatever the selector holds.
    const UINT slot = set.adapter.requests.mib_key_slot % kKeySlotCount;
    if (!SetDefaultKey(set.adapter, slot, set.data, set.data_length)) {
        return NDIS_STATUS_FAILURE;
    }
    KeySlot& stored = set.adapter.keys.key_slots[slot];
    // Clearing first matters when a 5-byte key replaces a 13-byte one, as 8 old bytes would
    // otherwise stay behind it.
    NdisZeroMemory(stored.key, sizeof stored.key);
    NdisMoveMemory(stored.key, set.data, set.data_length);
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS SetPrivacyInvoked(MibSet& set) {
    if (!set.Needs(1)) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    // WriteWepFlags is given just the adapter, so the new value has to be in place before the
    // call. The old one is kept to undo the change if the write fails, so that the adapter does
    // not claim a setting the card did not take.
    const UCHAR previous = set.adapter.station.WepReq;
    set.adapter.station.WepReq = set.data[0];
    if (!WriteWepFlags(set.adapter)) {
        set.adapter.station.WepReq = previous;
        return NDIS_STATUS_FAILURE;
    }
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS SetKeyId(MibSet& set) {
    if (!set.Needs(1)) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    if (set.data[0] < 1 || set.data[0] > kKeySlotCount) {
        return NDIS_STATUS_INVALID_DATA;
    }
    // The previous index is saved because a failed SetDefaultKeyId is undone here, in both places
    // that depend on it. The transmit byte carries the key ID in its top two bits: index 2 gives 2
    // << 6 = 0x80.
    const UCHAR previous = set.adapter.keys.default_key_index;
    if (!SetDefaultKeyId(set.adapter, static_cast<UCHAR>(set.data[0] - 1))) {
        set.adapter.keys.default_key_index = previous;
        set.adapter.transmit.tx_key_id_byte = static_cast<UCHAR>(previous << 6);
        return NDIS_STATUS_FAILURE;
    }
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS SetExcludeUnencrypted(MibSet& set) {
    if (!set.Needs(1)) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    // The same order as in SetPrivacyInvoked: store, write the flags, and put the old value back
    // on failure.
    const UCHAR previous = set.adapter.keys.exclude_unencrypted;
    set.adapter.keys.exclude_unencrypted = set.data[0];
    if (!WriteWepFlags(set.adapter)) {
        set.adapter.keys.exclude_unencrypted = previous;
        return NDIS_STATUS_FAILURE;
    }
    return NDIS_STATUS_SUCCESS;
}

// No range check: the card judges the value.
NDIS_STATUS SetThreshold(MibSet& set, BOOLEAN (*write)(AdapterContext&, ULONG)) {
    if (!set.Needs(2)) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    // The value is read as 16 bits, low byte first, and widened for the setter passed in by
    // ApplySet, so RTS and fragmentation thresholds share this path.
    return write(set.adapter, LoadLe16(set.data)) ? NDIS_STATUS_SUCCESS : NDIS_STATUS_FAILURE;
}

NDIS_STATUS SetChannel(MibSet& set) {
    if (!set.Needs(1)) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    const ULONG channel = set.data[0];
    // The upper limit is tested first, so ChannelAllowed is asked only about channels up to
    // kLastChannel. An accepted channel is stored in the station settings, and nothing is sent to
    // the card here.
    if (channel > kLastChannel || !ChannelAllowed(set.adapter, channel)) {
        return NDIS_STATUS_INVALID_DATA;
    }
    set.adapter.station.DSChannel = channel;
    return NDIS_STATUS_SUCCESS;
}

// The setters leave the record alone; SetMibAttribute writes its status afterwards from the result
// returned here.
NDIS_STATUS ApplySet(MibSet& set) {
    switch (set.attribute) {
        case MIB_POWER_MANAGEMENT_MODE:
            return SetPowerManagement(set);
        case MIB_DESIRED_SSID:
            return SetDesiredSsid(set);
        case MIB_WEP_DEFAULT_KEY_INDEX:
            return SetKeySlotSelector(set);
        case MIB_WEP_DEFAULT_KEY_VALUE:
            return SetKeyValue(set);
        case MIB_PRIVACY_INVOKED:
            return SetPrivacyInvoked(set);
        case MIB_WEP_DEFAULT_KEY_ID:
            return SetKeyId(set);
        case MIB_EXCLUDE_UNENCRYPTED:
            return SetExcludeUnencrypted(set);
        case MIB_RTS_THRESHOLD:
            return SetThreshold(set, SetRtsThreshold);
        case MIB_FRAGMENTATION_THRESHOLD:
            return SetThreshold(set, SetFragThreshold);
        case MIB_CURRENT_CHANNEL:
            return SetChannel(set);
        default:  // read-only or unknown
            return NDIS_STATUS_INVALID_DATA;
    }
}

}  // namespace

NDIS_STATUS GetMibAttribute(AdapterContext& adapter, UCHAR* record, ULONG length, ULONG* needed) {
    *needed = kHeader;
    // Without a full header there is no place for a status, so the record stays untouched and the
    // return value alone tells of the failure.
    if (length < kHeader) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    const ULONG attribute = LoadLe32(record + MIB_RECORD_ATTRIBUTE_OFFSET);
    // Checked before the size, so a card without WEP gives the same answer whatever the buffer's
    // length.
    if (IsWepAttribute(attribute) && !adapter.card.wep_capable) {
        return FailGet(record, NDIS_STATUS_NOT_SUPPORTED);
    }
    const ULONG data_bytes = GetDataBytes(adapter, attribute);
    // An empty SSID is a valid answer of 0 bytes, so a zero size means unknown for the other
    // attributes only.
    const bool known = data_bytes != 0 || attribute == MIB_DESIRED_SSID;
    if (!known) {  // unknown, or write-only
        return FailGet(record, NDIS_STATUS_INVALID_DATA);
    }
    *needed = kHeader + data_bytes;
    // The room is checked before GetValue, which writes without looking at the length. A caller
    // can retry with the size left in needed.
    if (*needed > length) {
        return FailGet(record, NDIS_STATUS_BUFFER_TOO_SHORT);
    }
    if (!GetValue(adapter, attribute, record + kHeader)) {
        return FailGet(record, NDIS_STATUS_FAILURE);
    }
    StoreLe32(record + MIB_RECORD_STATUS_OFFSET, MIB_STATUS_SUCCESS);
    StoreLe32(record + MIB_RECORD_DATA_LENGTH_OFFSET, data_bytes);
    return NDIS_STATUS_SUCCESS;
}

// The needed size of an oversized data length saturates rather than wrapping.
NDIS_STATUS SetMibAttribute(AdapterContext& adapter, UCHAR* record, ULONG length, ULONG* needed) {
    *needed = kHeader;
    if (length < kHeader) {
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    const ULONG data_length = LoadLe32(record + MIB_RECORD_DATA_LENGTH_OFFSET);
    // Subtracting is sound because length is at least kHeader here. Adding kHeader to data_length
    // in 32 bits could wrap, and a length such as 0xFFFFFFFF would then pass as small. A record
    // refused here keeps its status field as it was.
    if (data_length > length - kHeader) {
        const ULONGLONG wanted = static_cast<ULONGLONG>(data_length) + kHeader;
        *needed = wanted > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<ULONG>(wanted);
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    MibSet set{adapter, LoadLe32(record + MIB_RECORD_ATTRIBUTE_OFFSET), record + kHeader,
               data_length, needed};
    // The WEP test comes before ApplySet, so on a card without WEP no setter runs for these
    // attributes and no adapter field changes.
    const NDIS_STATUS status = IsWepAttribute(set.attribute) && !adapter.card.wep_capable
                                   ? NDIS_STATUS_NOT_SUPPORTED
                                   : ApplySet(set);
    // The record tells only success from failure; the exact reason is in the returned status.
    StoreLe32(record + MIB_RECORD_STATUS_OFFSET,
              status == NDIS_STATUS_SUCCESS ? MIB_STATUS_SUCCESS : MIB_STATUS_FAILURE);
    return status;
}

}  // namespace hvxwnds
