/*
 * Carries the card's operations to the driver as NDIS requests. Request builds and sends them over
 * the handle and event that Open sets up, while its callers choose the object identifier, lay out
 * the buffer and turn the status into a result. Values are stored into byte buffers before a
 * request and loaded from them afterwards. AuxRead also depends on macType_, so the type has to be
 * detected before addresses that need translation are read.
 */
#include <algorithm>
#include <cstring>

#include "aux_record.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "ndis/ndis_oids.h"
#include "private_requests.h"
#include "rid_record.h"
#include "romsmith/card_adapter.h"
#include "romsmith/card_messages.h"
#include "win32/message_box_api.h"

namespace romsmith {
namespace {

constexpr DWORD kGeneration1ViewBits = 0x60000;  // address bits 17 and 18
constexpr BYTE kReadMarker[2] = {0xDE, 0xAD};

// The AuxRecord as it crosses the request buffer.
struct AuxWire {
    BYTE bytes[AUX_RECORD_HEADER_BYTES + kAuxBlockBytes] = {};
    UINT length = 0;
};

// The address is a parameter because AuxRead may send a different one from that in the block.
// Callers must keep aux.length within kAuxBlockBytes, the room behind the header. Only the header
// and those data bytes count towards the wire length.
AuxWire ToWire(const AuxBlock& aux, DWORD address) {
    AuxWire wire;
    StoreAuxRecordHeader({address, aux.length}, wire.bytes);
    std::memcpy(wire.bytes + AUX_RECORD_DATA_OFFSET, aux.data, aux.length);
    wire.length = AUX_RECORD_HEADER_BYTES + aux.length;
    return wire;
}

}  // namespace

WORD RidBuffer::Length() const {
    return LoadLe16(bytes + RID_RECORD_LENGTH_OFFSET);
}

// Index 0 is the first data word. Index 2 needs a length of at least 4: the record number and data
// words 0, 1 and 2. The second test bounds the read by the buffer, whatever length the record
// claims. On FALSE the value is left as it was.
BOOL RidBuffer::DataWord(WORD index, WORD* value) const {
    const DWORD offset = RID_RECORD_DATA_OFFSET + 2u * index;
    // The length word counts the record number and the data words.
    if (Length() < index + 2u || offset + 2 > kRidBufferBytes) {
        return FALSE;
    }
    *value = LoadLe16(bytes + offset);
    return TRUE;
}

NDIS_STATUS CCardAdapter::Request(W32N_REQUEST_TYPE type, NDIS_OID oid, void* buffer, UINT length) {
    W32nRequest request{};
    request.NdisRequest.RequestType = type;
    // The two structures share a union, so the one that matches the request type must be filled.
    // Their last two fields are the byte counts that the request reports back, hence the zeros.
    if (type == NdisRequestSetInformation) {
        request.NdisRequest.DATA.SET_INFORMATION = {oid, buffer, length, 0, 0};
    } else {
        request.NdisRequest.DATA.QUERY_INFORMATION = {oid, buffer, length, 0, 0};
    }
    return W32N_MakeNdisRequest(handle_, &request, &overlapped_, 1);
}

BOOL CCardAdapter::ReadRid(RidBuffer* record, WORD rid) {
    if (!IsOpen()) {
        return FALSE;
    }
    // Clearing the buffer makes a zero length word mean that no record was filled in, which the
    // last test below treats as a failure even when the request succeeded.
    std::memset(record->bytes, 0, sizeof record->bytes);
    // The buffer serves both ways: it carries the wanted record number out and the record back.
    StoreLe16(record->bytes + RID_RECORD_RID_OFFSET, rid);
    return Request(NdisRequestQueryInformation, OID_MAC_RID, record->bytes, kRidBufferBytes) ==
               NDIS_STATUS_SUCCESS &&
           record->Length() != 0;
}

BOOL CCardAdapter::MacCommand(MacCommandRecord* record) {
    BYTE bytes[MAC_COMMAND_RECORD_BYTES] = {};
    StoreMacCommandRecord(*record, bytes);
    // A query rather than a set, because the response comes back in the same bytes. The caller's
    // record is overwritten from them whatever the status.
    const NDIS_STATUS status =
        Request(NdisRequestQueryInformation, OID_MAC_COMMAND, bytes, sizeof bytes);
    *record = LoadMacCommandRecord(bytes);
    // This status means that the driver does not know the request at all, so it gets a message of
    // its own; other failures are left to the caller to report.
    if (status == NDIS_STATUS_INVALID_OID) {
        MessageBoxA(0, kIncompatibleDriverText, "Incompatible Driver Error",
                    MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    return status == NDIS_STATUS_SUCCESS;
}

BOOL CCardAdapter::InitializeMac() {
    MacCommandRecord record{CMD_INITIALIZE, {0, 0, 0}};
    return MacCommand(&record);
}

BOOL CCardAdapter::EnableAux() {
    return Set(OID_MAC_AUX_ENABLE);
}

BOOL CCardAdapter::Reinitialize() {
    return Set(OID_MAC_REINITIALIZE);
}

BOOL CCardAdapter::BlockProtocols(BOOL on) {
    return Set(on ? OID_MAC_BLOCK_PROTOCOLS : OID_MAC_UNBLOCK_PROTOCOLS);
}

BOOL CCardAdapter::AuxSet(NDIS_OID oid, AuxBlock* aux) {
    AuxWire wire = ToWire(*aux, aux->address);
    return Request(NdisRequestSetInformation, oid, wire.bytes, wire.length) == NDIS_STATUS_SUCCESS;
}

BOOL CCardAdapter::FlashWrite(AuxBlock* aux) {
    return AuxSet(OID_MAC_FLASH_WRITE, aux);
}

// Generation 1 reads its non-volatile memory through the port's view without bits 17 and 18;
// the caller's record keeps the address it gave.
BOOL CCardAdapter::AuxRead(AuxBlock* aux) {
    // With the mask, 0x3F0000 is sent as 0x390000.
    const DWORD address =
        macType_ == MAC_TYPE_7161 ? aux->address & ~kGeneration1ViewBits : aux->address;
    EnableAux();
    // Shortened in the caller's own block, so a length over the limit does not fail, and the
    // caller can see there how many bytes were requested.
    aux->length = std::min(aux->length, kAuxBlockBytes);
    // After a failed request the caller's block still begins with this marker, since data is
    // copied back only on success.
    std::memcpy(aux->data, kReadMarker, sizeof kReadMarker);
    AuxWire wire = ToWire(*aux, address);
    if (Request(NdisRequestQueryInformation, OID_MAC_AUX, wire.bytes, wire.length) !=
        NDIS_STATUS_SUCCESS) {
        return FALSE;
    }
    std::memcpy(aux->data, wire.bytes + AUX_RECORD_DATA_OFFSET, aux->length);
    return TRUE;
}

// The caller's buffer must have room for the 6 bytes of the address.
BOOL CCardAdapter::ReadMacAddress(BYTE* address) {
    return Request(NdisRequestQueryInformation, OID_802_3_PERMANENT_ADDRESS, address, 6) ==
           NDIS_STATUS_SUCCESS;
}

DWORD CCardAdapter::GetDriverVersion() {
    BYTE version[4] = {};
    if (Request(NdisRequestQueryInformation, OID_GEN_VENDOR_DRIVER_VERSION, version,
                sizeof version) != NDIS_STATUS_SUCCESS) {
        return 0;
    }
    // The first byte is the lowest: 03 01 00 00 gives 0x103. The 0 above stands for a failed
    // request.
    return LoadLe32(version);
}

}  // namespace romsmith
