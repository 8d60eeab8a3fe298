#include "hvxwnds/commands.h"
#include "hvxwnds/ibss.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/records.h"
#include "hvxwnds/ssid_records.h"
#include "ibss_rates.h"
#include "ibss_records.h"
#include "info_frames.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "record_ids.h"

namespace hvxwnds {
namespace {

constexpr USHORT kPreambleAny = 0;
constexpr USHORT kPreambleLongOnly = 2;
constexpr USHORT kPreambleShortAllowedLow = 2;
constexpr USHORT kPreambleShortAllowedHigh = 3;
constexpr USHORT kHostIbssPortType = 4;

bool PreambleFits(USHORT mode, bool short_preamble) {
    if (mode == kPreambleAny) {
        return true;
    }
    if (short_preamble) {
        return mode == kPreambleShortAllowedLow || mode == kPreambleShortAllowedHigh;
    }
    return mode != kPreambleLongOnly;
}

// An SSID longer than a record holds matches no desired SSID.
bool SsidMatches(const AdapterContext& adapter, const UCHAR* entry) {
    const USHORT length = NarrowTextLength(adapter.station.desired_ssid);
    return LoadLe16(entry + SCAN_ENTRY_SSID_LENGTH) == length && length <= SCAN_ENTRY_SSID_BYTES &&
           (length == 0 ||
            NdisEqualMemory(entry + SCAN_ENTRY_SSID, adapter.station.desired_ssid.text, length));
}

bool Qualifies(const AdapterContext& adapter, const UCHAR* entry) {
    const StationParameters& station = adapter.station;
    const USHORT capability = LoadLe16(entry + SCAN_ENTRY_CAPABILITY);
    const bool privacy = (capability & CAPABILITY_PRIVACY) != 0;
    const USHORT allowed = static_cast<USHORT>(station.SupportedRates & station.TxRate);
    const USHORT basic = ScanEntryRateMask(entry, true);
    return (capability & CAPABILITY_IBSS) != 0 && privacy == (station.WepReq != 0) &&
           PreambleFits(station.PreambleMode, (capability & CAPABILITY_SHORT_PREAMBLE) != 0) &&
           SsidMatches(adapter, entry) && (basic & ~allowed) == 0;
}

// The strongest qualifying network; on equal signal the later one.
const UCHAR* ChooseNetwork(const AdapterContext& adapter, UINT count, const UCHAR* entries,
                           UINT entry_bytes) {
    const UCHAR* chosen = nullptr;
    for (UINT k = 0; k < count; ++k) {
        const UCHAR* entry = entries + k * entry_bytes;
        if (Qualifies(adapter, entry) && (!chosen || LoadLe16(entry + SCAN_ENTRY_SIGNAL) >=
                                                         LoadLe16(chosen + SCAN_ENTRY_SIGNAL))) {
            chosen = entry;
        }
    }
    return chosen;
}

// Each write only while every step before it succeeded; the station keeps the network's
// interval, BSSID and channel whatever the chain's state.
bool JoinChain(AdapterContext& adapter, const UCHAR* entry, bool ok) {
    StationParameters& station = adapter.station;
    ok = ok && WriteWordRecord(adapter, RID_SUPPORTED_RATES, station.SupportedRates);
    ok = ok && WriteWordRecord(adapter, RID_BASIC_RATES, ScanEntryRateMask(entry, true));
    ok = ok &&
         WriteWordRecord(adapter, RID_TX_RATE_CONTROL,
                         static_cast<USHORT>(ScanEntryRateMask(entry, false) & station.TxRate));
    ok = ok && WriteSsidAsIs(adapter, RID_OWN_SSID);
    station.BeaconPeriod = LoadLe16(entry + SCAN_ENTRY_BEACON_INTERVAL);
    ok = ok && WriteWordRecord(adapter, RID_BEACON_PERIOD, station.BeaconPeriod);
    NdisMoveMemory(adapter.link.current_bssid, entry + SCAN_ENTRY_BSSID, kMacAddressBytes);
    ok = ok && WriteAddressRecord(adapter, RID_OWN_BSSID, adapter.link.current_bssid);
    station.DSChannel = LoadLe16(entry + SCAN_ENTRY_CHANNEL);
    ok = ok && WriteWordRecord(adapter, RID_OWN_CHANNEL, static_cast<USHORT>(station.DSChannel));
    ok = ok && WriteWordRecord(adapter, RID_PORT_TYPE, kHostIbssPortType);
    USHORT status = 0;
    return ok && IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status);
}

}  // namespace

BOOLEAN JoinIbss(AdapterContext& adapter, UINT count, const UCHAR* entries, UINT entry_bytes) {
    USHORT status = 0;
    const bool disabled = IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    const UCHAR* chosen = ChooseNetwork(adapter, count, entries, entry_bytes);
    if (!chosen) {
        return FALSE;
    }
    if (!JoinChain(adapter, chosen, disabled)) {
        adapter.link.LinkState = LINK_STATE_NONE;
        return FALSE;
    }
    // The network's first beacon makes the link connected.
    adapter.link.LinkState = LINK_STATE_NOT_CONNECTED;
    return TRUE;
}

}  // namespace hvxwnds
