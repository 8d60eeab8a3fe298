/*
 * Reads and writes the card's production data through the auxiliary port. Both directions choose
 * the address by the card's generation, switch the port on, move 16-bit words and switch it off
 * again. Writing also issues the initialize command before and after the flash is programmed.
 */
#include "hvxwnds/production_data.h"

#include "hvxwnds/aux_port.h"
#include "hvxwnds/commands.h"
#include "hvxwnds/flash_download.h"
#include "hvxwnds/records.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvxwnds {
namespace {

constexpr USHORT kFirstGeneration = 1;  // MAC_TYPE_7161
constexpr USHORT kAssumedGeneration = 2;
constexpr UINT kGenerationWord = 2;  // the identity's major

constexpr ULONG kFirstGenerationRead = 0x390000;  // the write address seen through the port
constexpr ULONG kFirstGenerationWrite = 0x3F0000;
constexpr ULONG kLaterGenerations = 0x7F0000;

// The major of RID_MAC_IDENTITY; a record that cannot be read, or stops short of the word,
// leaves the usual generation.
USHORT Generation(AdapterContext& adapter) {
    UCHAR record[kRecordBufferBytes];
    USHORT bytes = 0;
    // The word wanted is the third, so the record must reach 2 * 3 = 6 bytes past the data offset.
    constexpr ULONG kWordEnd = RID_RECORD_DATA_OFFSET + 2 * (kGenerationWord + 1);
    if (!ReadRecord(adapter, RID_MAC_IDENTITY, record, sizeof record, &bytes) || bytes < kWordEnd) {
        return kAssumedGeneration;
    }
    return LoadLe16(record + RID_RECORD_DATA_OFFSET + 2 * kGenerationWord);
}

}  // namespace

BOOLEAN ReadProductionData(AdapterContext& adapter, UCHAR* destination, ULONG bytes) {
    const ULONG address =
        Generation(adapter) == kFirstGeneration ? kFirstGenerationRead : kLaterGenerations;
    if (!SetAuxPort(adapter, TRUE)) {
        return FALSE;
    }
    // A larger request is cut to the maximum, and halving drops an odd last byte: 7 bytes read 3
    // words. The caller is not told the amount.
    const ULONG taken = bytes < kProductionDataMaxBytes ? bytes : kProductionDataMaxBytes;
    ReadAux(adapter, destination, address, taken / 2);
    SetAuxPort(adapter, FALSE);
    return TRUE;
}

BOOLEAN WriteProductionData(AdapterContext& adapter, const UCHAR* source, ULONG bytes) {
    const ULONG address =
        Generation(adapter) == kFirstGeneration ? kFirstGenerationWrite : kLaterGenerations;
    const ULONG words = bytes / 2;
    // Checked ahead of the initialize command, so a size the download buffer cannot take does not
    // disturb the running card.
    if (!DownloadBufferTakes(adapter, words)) {
        return FALSE;
    }
    USHORT status = 0;
    if (!IssueCommand(adapter, CMD_INITIALIZE, kTimeoutInitialize, &status) ||
        !SetAuxPort(adapter, TRUE)) {
        return FALSE;
    }
    // The result is kept until the end, so the port is switched off and the card initialized again
    // even when programming failed.
    const BOOLEAN programmed = DownloadToFlash(adapter, source, address, words, FALSE);
    SetAuxPort(adapter, FALSE);
    IssueCommand(adapter, CMD_INITIALIZE, kTimeoutInitialize, &status);
    return programmed;
}

}  // namespace hvxwnds
