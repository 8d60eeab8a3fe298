#include "hvxwnds/commands.h"
#include "hvxwnds/ibss.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/records.h"
#include "hvxwnds/ssid_records.h"
#include "ibss_records.h"
#include "mac_commands.h"
#include "record_ids.h"

namespace hvxwnds {
namespace {

constexpr ULONG kLcgMultiplier = 214013;
constexpr ULONG kLcgIncrement = 2531011;
constexpr UCHAR kIndividualBit = 0x01;
constexpr UCHAR kLocallyAdministered = 0x02;

constexpr ULONG MixByte(ULONG h, ULONG byte) {
    return (h << 3) ^ byte ^ (h >> 29);
}

}  // namespace

// The SSID's bytes count as signed, as the station's own character type has them.
void IbssBssid(const UCHAR* address, const UCHAR* ssid, UINT ssid_length, UCHAR* bssid) {
    ULONG h = 0;
    for (UINT i = 0; i < kMacAddressBytes; ++i) {
        h = MixByte(h, address[i]);
    }
    for (UINT i = 0; i < ssid_length; ++i) {
        h = MixByte(h, static_cast<ULONG>(static_cast<LONG>(static_cast<signed char>(ssid[i]))));
    }
    for (UINT i = 0; i < kMacAddressBytes; ++i) {
        h = h * kLcgMultiplier + kLcgIncrement;
        bssid[i] = static_cast<UCHAR>(h);
    }
    bssid[0] = static_cast<UCHAR>((bssid[0] & ~kIndividualBit) | kLocallyAdministered);
}

BOOLEAN CreateIbss(AdapterContext& adapter) {
    StationParameters& station = adapter.station;
    USHORT status = 0;
    bool ok = IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    ok = ok && WriteWordRecord(adapter, RID_SUPPORTED_RATES, station.SupportedRates);
    ok = ok && WriteWordRecord(adapter, RID_BASIC_RATES, station.BasicRates);
    ok = ok && WriteSsidAsIs(adapter, RID_OWN_SSID);
    ok = ok && WriteWordRecord(adapter, RID_BEACON_PERIOD, station.BeaconPeriod);
    IbssBssid(adapter.card.permanent_mac_address, station.desired_ssid.text,
              NarrowTextLength(station.desired_ssid), adapter.link.current_bssid);
    ok = ok && WriteAddressRecord(adapter, RID_OWN_BSSID, adapter.link.current_bssid);
    WriteWordRecord(adapter, RID_OWN_CHANNEL, static_cast<USHORT>(station.DSChannel));
    ok = ok && WriteWordRecord(adapter, RID_PORT_TYPE, static_cast<USHORT>(station.port_type));
    ok = ok && IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status);
    adapter.link.LinkState = ok ? LINK_STATE_NOT_CONNECTED : LINK_STATE_NONE;
    return ok ? TRUE : FALSE;
}

}  // namespace hvxwnds
