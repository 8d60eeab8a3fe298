/*
 * Writes the desired SSID to the card as a counted text record. WriteDesiredSsid and WriteSsidAsIs
 * both take the name from the adapter and hand it to WriteTextRecord; they differ only in how they
 * treat the name ANY.
 */
#include "hvxwnds/ssid_records.h"

#include "hvxwnds/parameters.h"
#include "hvxwnds/records.h"
#include "little_endian.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvxwnds {

bool IsAnyNetwork(const CountedText& ssid) {
    constexpr char kAny[] = "ANY";
    if (NarrowTextLength(ssid) != 3) {
        return false;
    }
    for (UINT i = 0; i < 3; ++i) {
        const UCHAR c = ssid.text[i];
        // Lower-case letters are raised before comparing, so "any" and "Any" match too.
        if ((c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) != kAny[i]) {
            return false;
        }
    }
    return true;
}

// {text length n, 34 bytes: the first n characters, the rest zero}.
BOOLEAN WriteTextRecord(AdapterContext& adapter, USHORT rid, const UCHAR* text, USHORT length) {
    UCHAR record[RidRecordBytes(RID_TEXT_LENGTH)] = {};
    // Longer text is cut, and the stored count is the cut one.
    const USHORT n = length < RID_TEXT_MAX_BYTES ? length : RID_TEXT_MAX_BYTES;
    StoreLe16(record + RID_RECORD_LENGTH_OFFSET, RID_TEXT_LENGTH);
    StoreLe16(record + RID_RECORD_RID_OFFSET, rid);
    StoreLe16(record + RID_RECORD_DATA_OFFSET, n);
    if (n != 0) {
        NdisMoveMemory(record + RID_RECORD_DATA_OFFSET + 2, text, n);
    }
    return WriteRecord(adapter, record);
}

BOOLEAN WriteDesiredSsid(AdapterContext& adapter, USHORT rid) {
    const CountedText& ssid = adapter.station.desired_ssid;
    // ANY goes out with length 0, that is, as an empty name.
    return WriteTextRecord(adapter, rid, ssid.text,
                           IsAnyNetwork(ssid) ? 0 : NarrowTextLength(ssid));
}

// Here ANY is sent literally, as three characters.
BOOLEAN WriteSsidAsIs(AdapterContext& adapter, USHORT rid) {
    const CountedText& ssid = adapter.station.desired_ssid;
    return WriteTextRecord(adapter, rid, ssid.text, NarrowTextLength(ssid));
}

}  // namespace hvxwnds
