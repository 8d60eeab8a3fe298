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
        words[i] = LoadLe16(address + 2 * i);
    }
    if (!WriteWordsRecord(adapter, RID_OWN_MAC_ADDRESS, words, kMacAddressBytes / 2)) {
        return FALSE;
    }
    USHORT status = 0;
    WriteRegister(adapter, REG_INT_EN, 0);
    IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status);
    WriteRegister(adapter, REG_INT_EN, adapter.interrupt_mask);
    return TRUE;
}

bool HasOverrideAddress(const AdapterContext& adapter) {
    for (const UCHAR byte : adapter.override_mac_address) {
        if (byte != 0) {
            return true;
        }
    }
    return false;
}

BOOLEAN SetPowerSave(AdapterContext& adapter, ULONG value) {
    constexpr USHORT kFirstLevelWithAlternateRecord = 7;
    const USHORT rid = adapter.station_firmware_level >= kFirstLevelWithAlternateRecord
                           ? RID_POWER_SAVE_ALT
                           : RID_POWER_SAVE;
    return WriteWordRecord(adapter, rid, value > 1 ? 1 : 0);
}

}  // namespace hvxwnds
