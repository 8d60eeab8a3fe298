/*
 * Moves station settings between the adapter context and the card's records. The setters for
 * channel and thresholds write the card first and keep the value only on success, while the
 * multicast and promiscuous writers send what the receive state already holds and then wait a
 * moment. A new MAC address is followed by a disable and enable of the port.
 */
#include "hvxwnds/station_config.h"

#include "hvxwnds/commands.h"
#include "hvxwnds/records.h"
#include "hvxwnds/registers.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvxwnds {

BOOLEAN ReadOwnMacAddress(AdapterContext& adapter, UCHAR* address) {
    UCHAR record[kRecordBufferBytes];
    USHORT length = 0;
    // The length field is tested only after a successful read, and address is left untouched on
    // failure.
    if (!ReadRecord(adapter, RID_OWN_MAC_ADDRESS, record, sizeof record, &length) ||
        LoadLe16(record + RID_RECORD_LENGTH_OFFSET) != RID_MAC_ADDRESS_LENGTH) {
        return FALSE;
    }
    NdisMoveMemory(address, record + RID_RECORD_DATA_OFFSET, kMacAddressBytes);
    return TRUE;
}

BOOLEAN WriteOwnMacAddress(AdapterContext& adapter, const UCHAR* address) {
    USHORT words[kMacAddressBytes / 2];
    for (UINT i = 0; i < kMacAddressBytes / 2; ++i) {
        // Pairs of bytes become little-endian words: an address starting 02 11 gives 0x1102 as its
        // first word.
        words[i] = LoadLe16(address + 2 * i);
    }
    if (!WriteWordsRecord(adapter, RID_OWN_MAC_ADDRESS, words, kMacAddressBytes / 2)) {
        return FALSE;
    }
    USHORT status = 0;
    // Interrupts are masked while the port is disabled and enabled, and the last write restores
    // the controller's usual mask. The result depends on the record write alone, not on the two
    // commands.
    WriteRegister(adapter, REG_INT_EN, 0);
    IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status);
    WriteRegister(adapter, REG_INT_EN, adapter.controller.interrupt_mask);
    return TRUE;
}

// {text length n, 32 bytes: the first n characters, the rest zero}.
BOOLEAN WriteTextRecord(AdapterContext& adapter, USHORT rid, const UCHAR* text, USHORT length) {
    UCHAR record[RidRecordBytes(RID_TEXT_LENGTH)] = {};
    const USHORT n = length < RID_TEXT_MAX_BYTES ? length : RID_TEXT_MAX_BYTES;
    StoreLe16(record + RID_RECORD_LENGTH_OFFSET, RID_TEXT_LENGTH);
    StoreLe16(record + RID_RECORD_RID_OFFSET, rid);
    StoreLe16(record + RID_RECORD_DATA_OFFSET, n);
    if (n != 0) {
        NdisMoveMemory(record + RID_RECORD_DATA_OFFSET + 2, text, n);
    }
    return WriteRecord(adapter, record);
}

// An address of all zeros means that no override is set.
bool HasOverrideAddress(const AdapterContext& adapter) {
    for (const UCHAR byte : adapter.station.override_mac_address) {
        if (byte != 0) {
            return true;
        }
    }
    return false;
}

BOOLEAN SetPowerSave(AdapterContext& adapter, ULONG value) {
    constexpr USHORT kFirstLevelWithAlternateRecord = 7;
    const USHORT rid = adapter.card.station_firmware_level >= kFirstLevelWithAlternateRecord
                           ? RID_POWER_SAVE_ALT
                           : RID_POWER_SAVE;
    // Values 0 and 1 write 0, and 2 or more write 1.
    return WriteWordRecord(adapter, rid, value > 1 ? 1 : 0);
}

namespace {

constexpr ULONG kPacketTypePromiscuous = 0x20;
constexpr ULONG kSettleStalls = 100;
constexpr ULONG kStallMicroseconds = 10;

// Busy-waits 100 times 10 microseconds, about one millisecond in all. The processor spins
// meanwhile, so callers should not use it more often than needed.
void Settle() {
    for (ULONG i = 0; i < kSettleStalls; ++i) {
        KeStallExecutionProcessor(kStallMicroseconds);
    }
}

}  // namespace

BOOLEAN ReadCurrentChannel(AdapterContext& adapter, UCHAR* channel) {
    UCHAR record[kRecordBufferBytes];
    USHORT length = 0;
    if (!ReadRecord(adapter, RID_CURRENT_CHANNEL, record, sizeof record, &length) ||
        LoadLe16(record + RID_RECORD_LENGTH_OFFSET) != RID_WORD_LENGTH) {
        return FALSE;
    }
    *channel = record[RID_RECORD_DATA_OFFSET];
    return TRUE;
}

BOOLEAN SetOwnChannel(AdapterContext& adapter, ULONG channel) {
    if (!WriteWordRecord(adapter, RID_OWN_CHANNEL, static_cast<USHORT>(channel))) {
        return FALSE;
    }
    // Reached only once the card has taken the record, so a failed write leaves the old channel in
    // place. The two threshold setters below follow the same order.
    adapter.station.DSChannel = channel;
    return TRUE;
}

BOOLEAN SetRtsThreshold(AdapterContext& adapter, ULONG value) {
    if (!WriteWordRecord(adapter, RID_RTS_THRESHOLD, static_cast<USHORT>(value))) {
        return FALSE;
    }
    adapter.station.RTSThresh = value;
    return TRUE;
}

BOOLEAN SetFragThreshold(AdapterContext& adapter, ULONG value) {
    if (!WriteWordRecord(adapter, RID_FRAG_THRESHOLD, static_cast<USHORT>(value))) {
        return FALSE;
    }
    adapter.station.FragThresh = value;
    return TRUE;
}

void WriteMulticastList(AdapterContext& adapter) {
    const ULONG stored = adapter.receive.multicast_count < kMulticastCapacity
                             ? adapter.receive.multicast_count
                             : kMulticastCapacity;
    // The count is limited twice, by the adapter's array and by the record, so neither array is
    // overrun in the loop.
    const ULONG count = stored < RID_MULTICAST_MAX_ADDRESSES ? stored : RID_MULTICAST_MAX_ADDRESSES;
    USHORT words[3 * RID_MULTICAST_MAX_ADDRESSES];
    for (ULONG i = 0; i < count; ++i) {
        for (UINT w = 0; w < 3; ++w) {
            // An address fills three words, so the second one lands in words 3 to 5.
            words[3 * i + w] = LoadLe16(adapter.receive.multicast_list[i] + 2 * w);
        }
    }
    WriteWordsRecord(adapter, RID_MULTICAST_LIST, words, static_cast<USHORT>(3 * count));
    Settle();
}

// What was written is remembered whatever the card answered.
void UpdatePromiscuous(AdapterContext& adapter) {
    // Reduces the filter to 0 or 1 for comparison with the last written value: 0x25 gives 1, 0x05
    // gives 0. If nothing changed, both the write and the wait are skipped.
    const UCHAR wanted = (adapter.receive.packet_filter & kPacketTypePromiscuous) != 0 ? 1 : 0;
    if (wanted == adapter.receive.promiscuous_written) {
        return;
    }
    WriteWordRecord(adapter, RID_PROMISCUOUS, wanted);
    adapter.receive.promiscuous_written = wanted;
    Settle();
}

}  // namespace hvxwnds
