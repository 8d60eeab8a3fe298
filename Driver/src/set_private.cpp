// Sets of the private request set.

#include "hvxwnds/aux_port.h"
#include "hvxwnds/commands.h"
#include "hvxwnds/flash_download.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/production_data.h"
#include "hvxwnds/records.h"
#include "hvxwnds/requests.h"
#include "private_requests.h"
#include "request_handlers.h"
#include "rid_record.h"

namespace hvxwnds {
namespace {

// A record that would not fit the read-back area is refused before the card is touched: it
// could never be verified.
void SetRecord(SetRequest& request) {
    // The size is checked in two steps: first enough bytes to read the length field, then the full
    // size that this field implies. Reading the field before the first check could run past the
    // caller's buffer.
    if (!request.AtLeast(RID_RECORD_RID_OFFSET)) {
        return;
    }
    const ULONG bytes = RidRecordBytes(LoadLe16(request.buffer + RID_RECORD_LENGTH_OFFSET));
    if (!request.AtLeast(bytes)) {
        return;
    }
    if (bytes > kRecordReadBackBytes) {
        request.Fail(NDIS_STATUS_INVALID_DATA, 0);
        return;
    }
    if (!WriteRecord(request.adapter, request.buffer)) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

// The caller's buffer is both input and output: the record is loaded from it, executed, and stored
// back over it, so the caller finds the card's answer in the same place. The exact size check
// therefore also covers the write.
void SetCommand(SetRequest& request) {
    if (!request.Exactly(MAC_COMMAND_RECORD_BYTES)) {
        return;
    }
    MacCommandRecord record = LoadMacCommandRecord(request.buffer);
    // A time-out leaves the record unchanged, so it is stored back as it was.
    const BOOLEAN done = ExecuteCommandRecord(request.adapter, record);
    StoreMacCommandRecord(record, request.buffer);
    if (!done) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

// The port must already be open (OID_MAC_AUX_ENABLE); nothing checks.
BOOLEAN MoveAuxRecord(AdapterContext& adapter, ULONG oid, const UCHAR* record) {
    // The two write OIDs share ProgramAuxRecord and differ only in its last argument. OID_MAC_AUX
    // and OID_MAC_AUX_SET are not named here and take the default branch, so an OID newly routed
    // to SetAux would land there as well.
    switch (oid) {
        case OID_MAC_AUX_WRITE:
            return ProgramAuxRecord(adapter, record, TRUE);
        case OID_MAC_FLASH_WRITE:
            return ProgramAuxRecord(adapter, record, FALSE);
        default:
            return WriteAuxRecord(adapter, record);
    }
}

void SetAux(SetRequest& request) {
    if (!request.AtLeast(AUX_RECORD_HEADER_BYTES)) {
        return;
    }
    // The header's own length field sizes the rest: a length of 64 calls for the header plus 64
    // bytes in the buffer. The upper limit is tested last, so a record that is both too large and
    // cut short fails on the buffer check.
    const ULONG bytes = AUX_RECORD_HEADER_BYTES + LoadAuxRecordHeader(request.buffer).length;
    if (!request.AtLeast(bytes)) {
        return;
    }
    if (bytes > AUX_RECORD_MAX_BYTES) {
        request.Fail(NDIS_STATUS_BUFFER_TOO_SHORT, bytes);
        return;
    }
    if (!MoveAuxRecord(request.adapter, request.oid, request.buffer)) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

void SetAuxPortState(SetRequest& request, BOOLEAN open) {
    if (!SetAuxPort(request.adapter, open)) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

// A buffer longer than the limit is cut rather than refused. The size kept in the request is the
// cut one, so on success BytesRead shows how much was really taken.
void SetProductionData(SetRequest& request) {
    request.size =
        request.length < kProductionDataMaxBytes ? request.length : kProductionDataMaxBytes;
    if (!WriteProductionData(request.adapter, request.buffer, request.size)) {
        request.Fail(NDIS_STATUS_FAILURE);
    }
}

void SetNetworkType(SetRequest& request) {
    if (!request.AtLeast(1)) {
        return;
    }
    const UCHAR value = request.Byte();
    // 0 and 1 are kept as they are, and anything higher becomes the ad hoc demo type, so 5 is
    // stored as NETWORK_TYPE_ADHOC_DEMO.
    request.adapter.station.NetworkType = value > 1 ? NETWORK_TYPE_ADHOC_DEMO : value;
    // Must follow the line above, since PortTypeOf is given only the adapter and works from what
    // is stored there. Unlike SetInfrastructureMode, this set does not reinitialize the adapter
    // afterwards.
    request.adapter.station.port_type = PortTypeOf(request.adapter);
}

void SetEncapsulation(SetRequest& request) {
    if (request.AtLeast(1)) {
        request.adapter.station.Encapsulation = request.Byte();
    }
}

// Takes effect at the next restart or write of the WEP flags.
void SetWepMode(SetRequest& request) {
    if (!request.AtLeast(1)) {
        return;
    }
    AdapterContext& adapter = request.adapter;
    const UCHAR mode = request.Byte();
    // Switching off leaves key_length alone, so SetWepStatus can still choose a mode by it when
    // WEP is enabled later.
    if (mode == WEP_MODE_OFF) {
        adapter.station.WepReq = 0;
        adapter.keys.exclude_unencrypted = 0;
        return;
    }
    adapter.station.WepReq = mode;
    adapter.keys.exclude_unencrypted = 1;
    // Key sizes in bytes, without the 24-bit initialization vector that WEP adds: 5 bytes are 40
    // bits, or 64 with the vector, and 13 bytes are 104 bits, or 128 with it.
    adapter.keys.key_length = (mode & WEP_MODE_LONG_KEYS) != 0 ? 13 : 5;
}

void SetTxRate(SetRequest& request) {
    if (!request.AtLeast(2)) {
        return;
    }
    request.adapter.station.TxRate = request.Word();
    // The new rate has to be stored before this call, which is handed nothing but the adapter.
    if (request.adapter.station.IBSSInDriver) {
        DeriveIbssRates(request.adapter);
    }
}

void SetRadio(SetRequest& request) {
    if (!request.AtLeast(4)) {
        return;
    }
    // Stored ahead of the call below so that the adapter is reinitialized with the new radio
    // setting. The value stays stored if that fails.
    request.adapter.station.EnableRadio = request.Dword();
    // Fail receives the result whatever it is, success included, so it serves here as a plain way
    // to set the status.
    request.Fail(ReinitializeAdapter(request.adapter, true));
}

void SetMib(SetRequest& request) {
    // Starts at the header size and is passed by address, so SetMibAttribute can replace it with
    // the size that the attribute needs. It is reported on success as well as on failure.
    ULONG needed = MIB_RECORD_HEADER_BYTES;
    const NDIS_STATUS status =
        SetMibAttribute(request.adapter, request.buffer, request.length, &needed);
    request.Fail(status, needed);
}

// True means that the OID was recognized, whatever became of the request. Where an OID has a twin
// ending in _SET, both lead to the same handler.
bool ApplyMaintenance(SetRequest& request) {
    switch (request.oid) {
        case OID_MAC_RID:
        case OID_MAC_RID_SET:
            SetRecord(request);
            return true;
        case OID_MAC_PDA:
        case OID_MAC_PDA_SET:
            SetProductionData(request);
            return true;
        case OID_MAC_COMMAND:
            SetCommand(request);
            return true;
        case OID_MAC_AUX_ENABLE:
            SetAuxPortState(request, TRUE);
            return true;
        case OID_MAC_AUX_DISABLE:
            SetAuxPortState(request, FALSE);
            return true;
        case OID_MAC_AUX:
        case OID_MAC_AUX_SET:
        case OID_MAC_AUX_WRITE:
        case OID_MAC_FLASH_WRITE:
            SetAux(request);
            return true;
        case OID_MAC_BLOCK_PROTOCOLS:
            // The same flag that AdapterShutdown raises. It stays up until
            // OID_MAC_UNBLOCK_PROTOCOLS clears it, so a tool that blocks must also unblock.
            request.adapter.halting = 1;
            return true;
        case OID_MAC_UNBLOCK_PROTOCOLS:
            request.adapter.halting = 0;
            return true;
        default:
            return false;
    }
}

bool ApplySettings(SetRequest& request) {
    switch (request.oid) {
        case OID_MAC_NETWORK_TYPE:
        case OID_MAC_NETWORK_TYPE_SET:
            SetNetworkType(request);
            return true;
        case OID_MAC_CURRENT_BSSID:
            // Claimed and refused on purpose: returning false instead would end in
            // NDIS_STATUS_INVALID_OID.
            request.Fail(NDIS_STATUS_NOT_SUPPORTED, 0);
            return true;
        case OID_MAC_MIB:
        case OID_MAC_MIB_SET:
            SetMib(request);
            return true;
        case OID_MAC_REINITIALIZE:
            request.Fail(ReinitializeAdapter(request.adapter, true));
            return true;
        case OID_MAC_ENCAPSULATION:
        case OID_MAC_ENCAPSULATION_SET:
            SetEncapsulation(request);
            return true;
        case OID_MAC_WEP_MODE:
        case OID_MAC_WEP_MODE_SET:
            SetWepMode(request);
            return true;
        case OID_MAC_TX_RATE:
        case OID_MAC_TX_RATE_SET:
            SetTxRate(request);
            return true;
        case OID_MAC_RADIO_SET:
            SetRadio(request);
            return true;
        default:
            return false;
    }
}

}  // namespace

// The last handler in the chain. ApplySettings is asked only when ApplyMaintenance does not know
// the OID, and false from both makes MiniportSetInformation answer NDIS_STATUS_INVALID_OID.
bool ApplyPrivateSet(SetRequest& request) {
    return ApplyMaintenance(request) || ApplySettings(request);
}

}  // namespace hvxwnds
