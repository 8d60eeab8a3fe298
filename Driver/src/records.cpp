/*
 * Moves configuration records between the driver and the card by RID. A read issues the access
 * command first, then fetches the header and the data through ReadBap in two steps. A write goes
 * the other way: the bytes are written, read back and compared, and only a match lets the access
 * command go out. The word helpers build a little-endian record on the stack and end in
 * WriteRecord.
 */
#include "hvxwnds/records.h"

#include "hvxwnds/buffer_access.h"
#include "hvxwnds/commands.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "rid_record.h"

namespace hvxwnds {

// On failure, a nonzero result_length is the buffer size to offer next time; zero means the read
// itself failed.
BOOLEAN ReadRecord(AdapterContext& adapter, USHORT rid, UCHAR* destination, USHORT destination_size,
                   USHORT* result_length) {
    *result_length = 0;
    if (destination_size < RID_RECORD_HEADER_BYTES + 2) {
        *result_length = RID_RECORD_HEADER_BYTES + 2;
        return FALSE;
    }
    USHORT status = 0;
    if (!IssueCommand1(adapter, CMD_ACCESS_READ, rid, kTimeoutPort, &status) || status == 0) {
        return FALSE;
    }
    if (!ReadBap(adapter, rid, 0, destination, RID_RECORD_HEADER_BYTES)) {
        return FALSE;
    }
    // The header is checked before its length is used, so a record for another RID or an empty one
    // never sizes the second read.
    const USHORT length = LoadLe16(destination + RID_RECORD_LENGTH_OFFSET);
    if (LoadLe16(destination + RID_RECORD_RID_OFFSET) != rid || length == 0) {
        return FALSE;
    }
    const ULONG bytes = RidRecordBytes(length);
    if (bytes > destination_size) {
        // A size beyond any buffer the caller can offer reads as the largest one.
        *result_length = static_cast<USHORT>(bytes > 0xFFFF ? 0xFFFF : bytes);
        return FALSE;
    }
    if (!ReadBap(adapter, rid, RID_RECORD_HEADER_BYTES, destination + RID_RECORD_HEADER_BYTES,
                 bytes - RID_RECORD_HEADER_BYTES)) {
        return FALSE;
    }
    *result_length = static_cast<USHORT>(bytes);
    return TRUE;
}

// A record longer than the read-back area is refused before anything is written: it could not
// be verified.
BOOLEAN WriteRecord(AdapterContext& adapter, const UCHAR* record) {
    if (adapter.card_gone) {
        return FALSE;
    }
    const ULONG bytes = RidRecordBytes(LoadLe16(record + RID_RECORD_LENGTH_OFFSET));
    if (bytes > kRecordReadBackBytes) {
        return FALSE;
    }
    const USHORT rid = LoadLe16(record + RID_RECORD_RID_OFFSET);
    UCHAR read_back[kRecordReadBackBytes];
    // The outcome of this write is judged only by the comparison below, which also counts
    // mismatches.
    WriteBap(adapter, rid, 0, record, bytes);
    const BOOLEAN read = ReadBap(adapter, rid, 0, read_back, bytes);
    if (!read || !NdisEqualMemory(read_back, record, bytes)) {
        ++adapter.controller.record_write_mismatches;
        return FALSE;
    }
    USHORT status = 0;
    return IssueCommand1(adapter, CMD_ACCESS_WRITE, rid, kTimeoutPort, &status);
}

BOOLEAN WriteWordsRecord(AdapterContext& adapter, USHORT rid, const USHORT* words, USHORT count) {
    UCHAR record[kRecordReadBackBytes];
    // Checked before the loop, because count alone decides how far the stores reach into the fixed
    // array.
    if (RidRecordBytes(RidRecordLength(count)) > sizeof record) {
        return FALSE;
    }
    StoreLe16(record + RID_RECORD_LENGTH_OFFSET, RidRecordLength(count));
    StoreLe16(record + RID_RECORD_RID_OFFSET, rid);
    for (USHORT i = 0; i < count; ++i) {
        StoreLe16(record + RID_RECORD_DATA_OFFSET + 2 * i, words[i]);
    }
    return WriteRecord(adapter, record);
}

BOOLEAN WriteWordRecord(AdapterContext& adapter, USHORT rid, USHORT value) {
    return WriteWordsRecord(adapter, rid, &value, 1);
}

}  // namespace hvxwnds
