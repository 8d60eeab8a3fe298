#pragma once

// Configuration records (RidRecord form) read and written through the buffer access paths.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// What the driver's own callers read records into.
inline constexpr USHORT kRecordBufferBytes = 504;
// Read-back area of WriteRecord: the longest record it writes.
inline constexpr ULONG kRecordReadBackBytes = 512;

// On success `destination` holds the whole record and `result_length` its 2L + 2 bytes; a
// record that does not fit leaves in `result_length` the size it needs.
BOOLEAN ReadRecord(AdapterContext& adapter, USHORT rid, UCHAR* destination, USHORT destination_size,
                   USHORT* result_length);
// Writes, reads back and compares, then commits the record.
BOOLEAN WriteRecord(AdapterContext& adapter, const UCHAR* record);
// A record of `count` data words.
BOOLEAN WriteWordsRecord(AdapterContext& adapter, USHORT rid, const USHORT* words, USHORT count);
BOOLEAN WriteWordRecord(AdapterContext& adapter, USHORT rid, USHORT value);

}  // namespace hvxwnds
