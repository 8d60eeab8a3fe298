#include "hvxwnds/info_frame_handler.h"

#include "hvxwnds/commands.h"
#include "hvxwnds/error_log.h"
#include "hvxwnds/ibss.h"
#include "hvxwnds/link_status.h"
#include "hvxwnds/ssid_records.h"
#include "info_frames.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "record_ids.h"
#include "request_records.h"

namespace hvxwnds {
namespace {

constexpr ULONG kLogEvents = 5;
constexpr ULONG kLogEmptyScanCreateFailed = 2;
constexpr ULONG kLogMalformedScan = 3;
constexpr ULONG kLogMalformedScanCreateFailed = 4;
constexpr ULONG kLogJoinFailed = 5;
constexpr ULONG kLogCreateFailed = 6;
constexpr ULONG kHostIbssPortType = 4;

void Log(AdapterContext& adapter, ULONG value) {
    LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE, kLogEvents, value);
}

void CreateIbssOrLog(AdapterContext& adapter, ULONG log_value) {
    if (!CreateIbss(adapter)) {
        Log(adapter, log_value);
    }
}

void AddTallies(AdapterContext& adapter, const UCHAR* frame, ULONG length) {
    if (length < INFO_DATA_OFFSET + 2 * INFO_TALLY_COUNTERS) {
        return;
    }
    for (UINT i = 0; i < INFO_TALLY_COUNTERS; ++i) {
        adapter.link.tally_sums[i] += LoadLe16(frame + INFO_DATA_OFFSET + 2 * i);
    }
    adapter.link.tally_sums[TALLY_RX_BAD_ICV] = adapter.receive.icv_failure_count;
}

// The results of a scan the set handler asked for fill the table; the port then looks for the
// desired network again.
void FillScanTable(AdapterContext& adapter, USHORT type, const UCHAR* entries, UINT count,
                   UINT entry_bytes) {
    adapter.link.scan_pending = 0;
    adapter.link.scan_entry_count = static_cast<USHORT>(count);
    for (UINT k = 0; k < count; ++k) {
        NdisMoveMemory(adapter.link.scan_table[k].bytes, entries + k * entry_bytes, entry_bytes);
    }
    if (type == INFO_SCAN_RESULTS) {
        USHORT status = 0;
        IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
        WriteDesiredSsid(adapter, RID_DESIRED_SSID);
        IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status);
    }
}

void HandleScanResults(AdapterContext& adapter, USHORT type, const UCHAR* frame, ULONG length) {
    const bool host_ibss = adapter.station.port_type == kHostIbssPortType;
    const USHORT words = LoadLe16(frame + INFO_LENGTH_OFFSET);
    if (words == INFO_SCAN_EMPTY_LENGTH) {
        adapter.link.scan_pending = 0;
        adapter.link.scan_entry_count = 0;
        if (host_ibss) {
            CreateIbssOrLog(adapter, kLogEmptyScanCreateFailed);
        }
        return;
    }
    const UINT entry_words =
        type == INFO_SCAN_RESULTS ? INFO_SCAN_ENTRY_WORDS : INFO_HOST_SCAN_ENTRY_WORDS;
    // A length below the header's is as malformed as one that splits an entry.
    if (words < INFO_SCAN_EMPTY_LENGTH || (words - INFO_SCAN_EMPTY_LENGTH) % entry_words != 0) {
        Log(adapter, kLogMalformedScan);
        if (host_ibss) {
            CreateIbssOrLog(adapter, kLogMalformedScanCreateFailed);
        }
        return;
    }
    const UINT entry_bytes = 2 * entry_words;
    const UINT room =
        length > INFO_SCAN_ENTRIES_OFFSET ? (length - INFO_SCAN_ENTRIES_OFFSET) / entry_bytes : 0;
    UINT count = (words - INFO_SCAN_EMPTY_LENGTH) / entry_words;
    count = count < room ? count : room;
    count = count < kScanTableEntries ? count : kScanTableEntries;
    const UCHAR* entries = frame + INFO_SCAN_ENTRIES_OFFSET;
    if (adapter.link.scan_pending != 0) {
        FillScanTable(adapter, type, entries, count, entry_bytes);
    } else if (host_ibss && !JoinIbss(adapter, count, entries, entry_bytes)) {
        Log(adapter, kLogJoinFailed);
        CreateIbssOrLog(adapter, kLogCreateFailed);
    }
}

}  // namespace

void HandleInfoFrame(AdapterContext& adapter, const UCHAR* frame, ULONG length) {
    if (length < INFO_DATA_OFFSET) {
        return;
    }
    const USHORT type = LoadLe16(frame + INFO_TYPE_OFFSET);
    switch (type) {
        case INFO_TALLIES:
            AddTallies(adapter, frame, length);
            return;
        case INFO_SCAN_RESULTS:
        case INFO_HOST_SCAN_RESULTS:
            HandleScanResults(adapter, type, frame, length);
            return;
        case INFO_LINK_STATUS:
            if (length >= INFO_DATA_OFFSET + 2) {
                HandleLinkStatusFrame(adapter, LoadLe16(frame + INFO_DATA_OFFSET));
            }
            return;
        default:
            return;
    }
}

}  // namespace hvxwnds
