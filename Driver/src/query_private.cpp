// Query answers of the private request set.

#include "hvxwnds/commands.h"
#include "hvxwnds/flash_download.h"
#include "hvxwnds/production_data.h"
#include "hvxwnds/records.h"
#include "hvxwnds/requests.h"
#include "private_requests.h"
#include "record_ids.h"
#include "request_handlers.h"
#include "rid_record.h"

namespace hvxwnds {
namespace {

// The record header plus one 16-bit data word. A buffer shorter than this never reaches
// ReadRecord.
constexpr ULONG kRidQueryMinimum = RID_RECORD_HEADER_BYTES + 2;
constexpr UCHAR kWepModeOn = WEP_MODE_64BIT;
// Both divisors are applied as whole-number division before AnswerQuality limits the result, so a
// record value of 4 gives quality 0.
constexpr USHORT kQualityDivisor = 5;
constexpr USHORT kSignalDivisor = 10;
// The driver's build date, "Mmm dd yyyy".
constexpr char kDriverDate[] = __DATE__;
// sizeof also counts the terminating zero, which the answer leaves out. The build stops if the
// date text and the size told to callers ever differ.
static_assert(sizeof kDriverDate - 1 == DRIVER_DATE_BYTES);

// The caller's header is put back when the record is not answered: an answer is never partly
// written.
void AnswerRecord(QueryRequest& request) {
    // Only the size is set here. Finish compares it with the buffer length and turns the shortfall
    // into NDIS_STATUS_BUFFER_TOO_SHORT.
    if (request.length < kRidQueryMinimum) {
        request.size = kRidQueryMinimum;
        return;
    }
    // ReadRecord writes into the same buffer that carries the question, so the header must be
    // copied and the RID taken out before the call.
    UCHAR header[RID_RECORD_HEADER_BYTES];
    NdisMoveMemory(header, request.buffer, sizeof header);
    const USHORT rid = LoadLe16(request.buffer + RID_RECORD_RID_OFFSET);
    // The room is passed as 16 bits. Without the limit a length of 0x10000 would be cut to 0; with
    // it the reader is told 0xFFFF.
    const USHORT room = request.length > 0xFFFF ? 0xFFFF : static_cast<USHORT>(request.length);
    USHORT bytes = 0;
    if (ReadRecord(request.adapter, rid, request.buffer, room, &bytes)) {
        request.InPlace(bytes);
        return;
    }
    NdisMoveMemory(request.buffer, header, sizeof header);
    // A record larger than the room is a size problem, not a card failure: with 20 bytes of room
    // and a 40-byte record, the caller learns that 40 are needed. Any other failed read reports a
    // need of 0.
    if (bytes > room) {
        request.size = bytes;
        return;
    }
    request.Fail(NDIS_STATUS_FAILURE, 0);
}

// A refused command carries its status in the record.
void AnswerCommand(QueryRequest& request) {
    // A command runs only when the whole record fits. On a buffer that is too short the card is
    // not touched.
    if (!request.InPlace(MAC_COMMAND_RECORD_BYTES)) {
        return;
    }
    MacCommandRecord record = LoadMacCommandRecord(request.buffer);
    // A time-out leaves the record unchanged, so it is stored back as it was.
    const BOOLEAN done = ExecuteCommandRecord(request.adapter, record);
    // Stored before the outcome is looked at, so the caller's buffer holds the record even when
    // the request fails and Finish reports no bytes written.
    StoreMacCommandRecord(record, request.buffer);
    if (!done) {
        request.Fail(NDIS_STATUS_FAILURE, MAC_COMMAND_RECORD_BYTES);
    }
}

// The port must already be open (OID_MAC_AUX_ENABLE); nothing checks.
void AnswerAux(QueryRequest& request) {
    // The header has to be present before its length field can be read. That field then fixes the
    // full size of the record.
    if (request.length < AUX_RECORD_HEADER_BYTES) {
        request.size = AUX_RECORD_HEADER_BYTES;
        return;
    }
    const ULONG bytes = AUX_RECORD_HEADER_BYTES + LoadAuxRecordHeader(request.buffer).length;
    // Two limits apply: the record must fit the caller's buffer and also stay within
    // AUX_RECORD_MAX_BYTES. A record over the second limit gets the same status, however large the
    // buffer is.
    if (request.length < bytes || bytes > AUX_RECORD_MAX_BYTES) {
        request.Fail(NDIS_STATUS_BUFFER_TOO_SHORT, bytes);
        return;
    }
    request.InPlace(bytes);
    if (!ReadAuxRecord(request.adapter, request.buffer)) {
        request.Fail(NDIS_STATUS_FAILURE, bytes);
    }
}

// The whole buffer up to the area's 1024 bytes; the read's own outcome is not reported, only
// a port that does not open.
void AnswerProductionData(QueryRequest& request) {
    const ULONG bytes =
        request.length < kProductionDataMaxBytes ? request.length : kProductionDataMaxBytes;
    // The byte count was just limited to the buffer length, so this cannot fall short and its
    // result is not needed. A 300-byte buffer gets 300 bytes, a 4096-byte one gets 1024.
    request.InPlace(bytes);
    if (!ReadProductionData(request.adapter, request.buffer, bytes)) {
        request.Fail(NDIS_STATUS_FAILURE, bytes);
    }
}

void AnswerInterfaceVersion(QueryRequest& request) {
    // Finish copies from request.source after the handler has returned, so the answer is built in
    // the request's scratch space and not in a local array.
    StoreLe16(request.scratch, INTERFACE_VERSION_MAJOR);
    StoreLe16(request.scratch + 2, INTERFACE_VERSION_MINOR);
    request.Answer(request.scratch, INTERFACE_VERSION_BYTES);
}

void AnswerCurrentBssid(QueryRequest& request) {
    // ReadRecordData counts in 16-bit words, hence half the address bytes. Unlike AnswerBssid,
    // this asks the card without looking at the media state first.
    if (!ReadRecordData(request.adapter, RID_CURRENT_BSSID, request.scratch, kMacAddressBytes / 2,
                        true)) {
        request.Fail(NDIS_STATUS_FAILURE, kMacAddressBytes);
        return;
    }
    request.Answer(request.scratch, kMacAddressBytes);
}

void AnswerPing(QueryRequest& request) {
    // With 4 bytes or more the answer is an empty success. A 2-byte buffer is refused as too
    // short, with 4 bytes needed.
    request.size = request.length < 4 ? 4 : 0;
}

// The card is asked for a new tally frame even when the buffer is too short; its counts show
// in the next answer. Entry 18 is the driver's bad-ICV count as it stands now.
void AnswerTallies(QueryRequest& request) {
    RequestTallies(request.adapter);
    for (UINT entry = 0; entry < TALLY_COUNT; ++entry) {
        StoreLe32(request.scratch + 4 * entry, request.adapter.link.tally_sums[entry]);
    }
    // Must follow the loop, which has just filled this entry from tally_sums. The count itself
    // grows in DecryptInPlace.
    StoreLe32(request.scratch + 4 * TALLY_RX_BAD_ICV, request.adapter.receive.icv_failure_count);
    request.Answer(request.scratch, TALLY_BLOCK_BYTES);
}

void AnswerRegisterSnapshot(QueryRequest& request) {
    // The size test comes first, so the registers are read only when the snapshot has room. A
    // buffer that is too short keeps the size result and not the failure status.
    if (request.InPlace(REGISTER_SNAPSHOT_BYTES) &&
        !SnapshotRegisters(request.adapter, request.buffer)) {
        request.Fail(NDIS_STATUS_FAILURE, REGISTER_SNAPSHOT_BYTES);
    }
}

void AnswerMib(QueryRequest& request) {
    ULONG needed = MIB_RECORD_HEADER_BYTES;
    const NDIS_STATUS status =
        GetMibAttribute(request.adapter, request.buffer, request.length, &needed);
    // GetMibAttribute works directly in the caller's buffer. The null source makes Finish skip its
    // copy and report only the size.
    request.source = nullptr;
    request.size = needed;
    if (status != NDIS_STATUS_SUCCESS) {
        request.Fail(status, needed);
    }
}

void AnswerFirmwareIdentity(QueryRequest& request) {
    const UCHAR* text = request.adapter.card.firmware_id_text;
    ULONG length = 0;
    // Stops one short of the field size even if the text has no terminator, so text and added zero
    // together never exceed kFirmwareIdTextBytes. A two-letter text needs 3 bytes.
    while (length + 1 < kFirmwareIdTextBytes && text[length] != 0) {
        ++length;
    }
    if (request.InPlace(length + 1)) {
        NdisMoveMemory(request.buffer, text, length);
        request.buffer[length] = 0;
    }
}

UCHAR WepMode(const AdapterContext& adapter) {
    if (adapter.station.WepReq == 0) {
        return WEP_MODE_OFF;
    }
    // A 13-byte key is 104 bits, which the 24-bit IV brings to 128. Every other key length, zero
    // included, is reported as the 64-bit mode.
    return adapter.keys.key_length == 13 ? WEP_MODE_128BIT : kWepModeOn;
}

void AnswerTxRate(QueryRequest& request) {
    UCHAR data[2];
    if (!ReadRecordData(request.adapter, RID_CURRENT_TX_RATE, data, 1, false)) {
        request.Fail(NDIS_STATUS_FAILURE, 2);
        return;
    }
    request.Answer16(LoadLe16(data));
}

// Only an infrastructure station has a quality to report.
void AnswerQuality(QueryRequest& request, bool signal) {
    if (request.adapter.station.port_type != 1) {
        request.Fail(NDIS_STATUS_INVALID_DATA, 1);
        return;
    }
    UCHAR data[4];
    if (!ReadRecordData(request.adapter, RID_COMMS_QUALITY, data, 2, false)) {
        request.Fail(NDIS_STATUS_FAILURE, 1);
        return;
    }
    // The first record word is the quality, the second the signal. The limit is applied before
    // narrowing to a byte: 3000 / 10 = 300 would otherwise wrap to 44.
    const USHORT value =
        signal ? LoadLe16(data + 2) / kSignalDivisor : LoadLe16(data) / kQualityDivisor;
    request.Answer8(static_cast<UCHAR>(value < LINK_QUALITY_MAX ? value : LINK_QUALITY_MAX));
}

// The result tells whether the OID was recognised, not whether it succeeded; failures travel in
// the request. Returning false passes the OID on to AnswerSettings.
bool AnswerMaintenance(QueryRequest& request) {
    switch (request.oid) {
        case OID_MAC_RID:
        case OID_MAC_RID_GET:
            AnswerRecord(request);
            return true;
        case OID_MAC_PDA:
        case OID_MAC_PDA_GET:
            AnswerProductionData(request);
            return true;
        case OID_MAC_COMMAND:
            AnswerCommand(request);
            return true;
        case OID_MAC_AUX:
        case OID_MAC_AUX_GET:
            AnswerAux(request);
            return true;
        case OID_MAC_INTERFACE_VERSION:
            AnswerInterfaceVersion(request);
            return true;
        case OID_MAC_NETWORK_TYPE:
        case OID_MAC_NETWORK_TYPE_GET:
            request.Answer8(request.adapter.station.NetworkType);
            return true;
        case OID_MAC_CURRENT_BSSID:
            AnswerCurrentBssid(request);
            return true;
        case OID_MAC_LINK_STATE:
            request.Answer16(request.adapter.link.LinkState);
            return true;
        case OID_MAC_ECHO:
            // Uses the value PreRead took before any answer was written. Under 4 bytes it is 0,
            // and the size rule refuses the answer anyway.
            request.Answer32(request.dword_value);
            return true;
        case OID_MAC_PING:
            AnswerPing(request);
            return true;
        case OID_MAC_TALLIES:
        case OID_MAC_TALLIES_GET:
            AnswerTallies(request);
            return true;
        case OID_MAC_REGISTER_SNAPSHOT:
            AnswerRegisterSnapshot(request);
            return true;
        case OID_MAC_MIB:
        case OID_MAC_MIB_GET:
            AnswerMib(request);
            return true;
        default:
            return false;
    }
}

bool AnswerSettings(QueryRequest& request) {
    AdapterContext& adapter = request.adapter;
    switch (request.oid) {
        case OID_MAC_FIRMWARE_VERSION:
            request.Answer32(adapter.card.FirmwareVersionCode);
            return true;
        case OID_MAC_FIRMWARE_IDENTITY:
            AnswerFirmwareIdentity(request);
            return true;
        case OID_MAC_ENCAPSULATION:
        case OID_MAC_ENCAPSULATION_GET:
            request.Answer8(adapter.station.Encapsulation);
            return true;
        case OID_MAC_WEP_MODE:
        case OID_MAC_WEP_MODE_GET:
            request.Answer8(WepMode(adapter));
            return true;
        case OID_MAC_TX_RATE:
        case OID_MAC_TX_RATE_GET:
            AnswerTxRate(request);
            return true;
        case OID_MAC_LINK_QUALITY:
            AnswerQuality(request, false);
            return true;
        case OID_MAC_SIGNAL_LEVEL:
            AnswerQuality(request, true);
            return true;
        case OID_MAC_DRIVER_DATE_GET:
            request.Answer(kDriverDate, DRIVER_DATE_BYTES);
            return true;
        case OID_MAC_CHANNEL_MASK_GET:
            request.Answer16(adapter.card.channel_mask);
            return true;
        case OID_MAC_RADIO_GET:
            request.Answer32(adapter.station.EnableRadio);
            return true;
        case OID_MAC_SERIAL_NUMBER_GET:
            request.Answer(adapter.card.NicSerialNumber, NIC_SERIAL_NUMBER_BYTES);
            return true;
        case OID_MAC_ENCRYPTION_SEEN_GET:
            // With WEP off the answer is a fixed 1. Otherwise it is the flag that Indicate sets
            // when a frame with the WEP bit arrives.
            request.Answer32(adapter.station.WepReq == 0 ? 1 : adapter.keys.encryption_seen);
            return true;
        default:
            return false;
    }
}

}  // namespace

// This is the last group asked, so false here makes MiniportQueryInformation hand the OID to the
// set handler.
bool AnswerPrivateQuery(QueryRequest& request) {
    return AnswerMaintenance(request) || AnswerSettings(request);
}

}  // namespace hvxwnds
