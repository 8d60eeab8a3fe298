#pragma once

// What the query and set handlers share: the request being answered with its answer so far,
// and the answer functions of each OID family they dispatch to.

#include <initializer_list>

#include "hvxwnds/adapter_context.h"
#include "little_endian.h"
#include "request_records.h"

namespace hvxwnds {

struct QueryRequest {
    AdapterContext& adapter;
    ULONG oid;
    UCHAR* buffer;
    ULONG length;
    // The first 1, 2 or 4 bytes of the buffer, each 0 when the buffer is shorter.
    UCHAR byte_value;
    USHORT word_value;
    ULONG dword_value;

    NDIS_STATUS status = NDIS_STATUS_SUCCESS;
    ULONG size = 4;
    const void* source = nullptr;  // nullptr: built in the buffer
    UCHAR scratch[TALLY_BLOCK_BYTES] = {};

    void Answer(const void* from, ULONG bytes) {
        source = from;
        size = bytes;
    }
    void Answer8(UCHAR value) {
        scratch[0] = value;
        Answer(scratch, 1);
    }
    void Answer16(USHORT value) {
        StoreLe16(scratch, value);
        Answer(scratch, 2);
    }
    void Answer32(ULONG value) {
        StoreLe32(scratch, value);
        Answer(scratch, 4);
    }
    void Fail(NDIS_STATUS failure, ULONG needed) {
        status = failure;
        size = needed;
    }
    // An answer built in the buffer: true when `bytes` fit, and only then may it be written.
    bool InPlace(ULONG bytes) {
        source = nullptr;
        size = bytes;
        return bytes <= length;
    }
};

struct SetRequest {
    AdapterContext& adapter;
    ULONG oid;
    UCHAR* buffer;
    ULONG length;

    NDIS_STATUS status = NDIS_STATUS_SUCCESS;
    ULONG size = 0;

    void Fail(NDIS_STATUS failure, ULONG needed) {
        status = failure;
        size = needed;
    }
    void Fail(NDIS_STATUS failure) { status = failure; }
    bool Exactly(ULONG bytes) {
        size = bytes;
        if (length != bytes) {
            status = NDIS_STATUS_BUFFER_TOO_SHORT;
            return false;
        }
        return true;
    }
    bool AtLeast(ULONG bytes) {
        size = bytes;
        if (length < bytes) {
            status = NDIS_STATUS_BUFFER_TOO_SHORT;
            return false;
        }
        return true;
    }
    // Only after a length check that covers the value.
    UCHAR Byte() const { return buffer[0]; }
    USHORT Word() const { return LoadLe16(buffer); }
    ULONG Dword() const { return LoadLe32(buffer); }
};

// Each answers the OIDs of its family and returns false for any other.
bool AnswerGeneralQuery(QueryRequest& request);
bool AnswerWirelessQuery(QueryRequest& request);
bool AnswerPrivateQuery(QueryRequest& request);
bool ApplyGeneralSet(SetRequest& request);
bool ApplyWirelessSet(SetRequest& request);
bool ApplyPrivateSet(SetRequest& request);

// The 802.11 OIDs exist from station firmware level 7 on.
inline constexpr USHORT kFirstWirelessLevel = 7;
inline bool WirelessSupported(const AdapterContext& adapter) {
    return adapter.card.station_firmware_level >= kFirstWirelessLevel;
}

inline constexpr ULONG kLastChannel = 14;  // 802.11b channels run 1 to 14

// Centre frequency in kHz of channel 1 to 14; 0 for channel 0.
ULONG ChannelFrequencyKhz(ULONG channel);
// The channel 1 to 14 whose centre frequency this is, else 0.
ULONG ChannelOfFrequency(ULONG khz);
bool ChannelAllowed(const AdapterContext& adapter, ULONG channel);

// Restart as OID_MAC_REINITIALIZE does; the IBSS modes get a connect indication when asked.
NDIS_STATUS ReinitializeAdapter(AdapterContext& adapter, bool indicate_connect);
// New storage is taken before the old is given up, so a failed allocation keeps the old text.
NDIS_STATUS ReplaceText(CountedText& text, const UCHAR* bytes, USHORT length);
// Writes the text into each record of `rids` with the port stopped while the radio is on, as the
// firmware takes a new name or SSID only then; false when a write failed.
bool WriteTextWithPortStopped(AdapterContext& adapter, std::initializer_list<USHORT> rids,
                              const UCHAR* text, USHORT length);
// Reads a record's data into `data`; false unless the record has exactly `words` data words
// (any length of at least `words` when `exact` is false).
bool ReadRecordData(AdapterContext& adapter, USHORT rid, UCHAR* data, USHORT words, bool exact);

}  // namespace hvxwnds
