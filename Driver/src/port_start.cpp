/*
 * Starts the card's port in the way its port_type calls for: configuration records are written
 * first, then the enable command is issued. StartPort chooses the steps and RunStartChain carries
 * them out in order, stopping at the first failure. Success leaves port type 3 not connected and
 * the other types searching; a failed chain leaves LINK_STATE_NONE and a log entry showing how far
 * it got.
 */
#include "hvxwnds/commands.h"
#include "hvxwnds/error_log.h"
#include "hvxwnds/records.h"
#include "hvxwnds/restart.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvxwnds {
namespace {

// One link of a port start chain: a record write or the enable command.
struct StartStep {
    USHORT rid;  // 0: CMD_ENABLE
    USHORT value;
    ULONG progress;  // reported when a later link fails
};

// progress holds the mark of the last step that succeeded, so a failure logs the step before it.
// For port type 0, a failing channel write logs 10 and a failing first write logs the initial 0.
BOOLEAN RunStartChain(AdapterContext& adapter, const StartStep* steps, UINT count, ULONG progress) {
    for (UINT i = 0; i < count; ++i) {
        USHORT status = 0;
        const BOOLEAN done = steps[i].rid == 0
                                 ? IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status)
                                 : WriteWordRecord(adapter, steps[i].rid, steps[i].value);
        if (!done) {
            adapter.link.LinkState = LINK_STATE_NONE;
            LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE,
                     adapter.station.port_type, 1, progress);
            return FALSE;
        }
        progress = steps[i].progress;
    }
    return TRUE;
}

}  // namespace

BOOLEAN StartPort(AdapterContext& adapter) {
    const auto channel = static_cast<USHORT>(adapter.station.DSChannel);
    switch (adapter.station.port_type) {
        case 3: {
            // A failed channel write does not stop this port type; it only lowers the starting
            // progress from 1 to 0.
            const ULONG progress = WriteWordRecord(adapter, RID_OWN_CHANNEL, channel) ? 1 : 0;
            const StartStep steps[] = {{RID_PORT_TYPE, 3, 2}, {0, 0, 3}};
            if (!RunStartChain(adapter, steps, 2, progress)) {
                return FALSE;
            }
            UCHAR record[kRecordBufferBytes];
            USHORT length = 0;
            // The BSSID is optional here: if the read fails or the record's length word differs,
            // current_bssid keeps its old value and the start still succeeds.
            if (ReadRecord(adapter, RID_CURRENT_BSSID, record, sizeof record, &length) &&
                LoadLe16(record) == RID_MAC_ADDRESS_LENGTH) {
                NdisMoveMemory(adapter.link.current_bssid, record + RID_RECORD_DATA_OFFSET,
                               kMacAddressBytes);
            }
            adapter.link.LinkState = LINK_STATE_NOT_CONNECTED;
            return TRUE;
        }
        case 4: {
            const StartStep steps[] = {{RID_ROAMING_MODE, 3, 5}, {RID_PORT_TYPE, 1, 6}, {0, 0, 7}};
            if (!RunStartChain(adapter, steps, 3, 0)) {
                return FALSE;
            }
            const USHORT scan[] = {0xFFFF, 2};
            // The scan is requested only after the chain has enabled the port. A failure is
            // handled as in RunStartChain and logs 7, the mark of the enable step.
            if (!WriteWordsRecord(adapter, RID_HOST_SCAN_REQUEST, scan, 2)) {
                adapter.link.LinkState = LINK_STATE_NONE;
                LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE,
                         adapter.station.port_type, 1, 7);
                return FALSE;
            }
            break;
        }
        case 0: {
            const StartStep steps[] = {{RID_BEACON_PERIOD, adapter.station.BeaconPeriod, 10},
                                       {RID_OWN_CHANNEL, channel, 11},
                                       {RID_PORT_TYPE, 0, 12},
                                       {0, 0, 12}};
            if (!RunStartChain(adapter, steps, 4, 0)) {
                return FALSE;
            }
            break;
        }
        default: {
            // The remaining types need no extra records, and port_type itself is the value
            // written.
            const StartStep steps[] = {
                {RID_PORT_TYPE, static_cast<USHORT>(adapter.station.port_type), 14}, {0, 0, 14}};
            if (!RunStartChain(adapter, steps, 2, 0)) {
                return FALSE;
            }
            break;
        }
    }
    // Port type 3 has already returned with its own link state.
    adapter.link.LinkState = LINK_STATE_SEARCHING;
    return TRUE;
}

}  // namespace hvxwnds
