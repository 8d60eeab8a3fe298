#include "card/mac_controller.h"
#include "record_ids.h"
#include "record_rules.h"

namespace hvw::card {
namespace {

// RID_PORT_STATUS as the driver reads it: 2 searching, 3 connected, anything else not
// connected.
constexpr std::uint16_t kPortDisabled = 1;
constexpr std::uint16_t kPortSearching = 2;
constexpr std::uint16_t kPortConnected = 3;

constexpr std::uint16_t kPseudoIbss = 3;
constexpr std::uint16_t kHostIbss = 4;
constexpr std::uint16_t kLocallyAdministered = 0x0002;
constexpr std::uint16_t kGroupAddress = 0x0001;

}  // namespace

std::optional<std::uint16_t> MacController::EnabledPortType() const {
    if (!port_enabled_) {
        return std::nullopt;
    }
    return port_type_;
}

// With no radio medium yet, an infrastructure or firmware-IBSS port searches for ever with a
// zero BSSID. A pseudo-IBSS port and one the host joined run at once: the first on a BSSID of its
// own, the second on RID_OWN_BSSID as the host set it.
CommandResult MacController::EnablePort() {
    const std::optional<std::vector<std::uint16_t>> type = Record(RID_PORT_TYPE);
    if (!type || type->size() != 1 || !PortTypeSupported(type->front(), profile_)) {
        return CommandResult::kValueRefused;
    }
    port_enabled_ = true;
    port_type_ = type->front();
    const bool runs_alone = port_type_ == kPseudoIbss || port_type_ == kHostIbss;
    UpdateFirmwareRecord(RID_PORT_STATUS, {runs_alone ? kPortConnected : kPortSearching});
    UpdateFirmwareRecord(RID_CURRENT_BSSID, CurrentBssidFor(port_type_));
    return CommandResult::kSuccess;
}

CommandResult MacController::DisablePort() {
    port_enabled_ = false;
    UpdateFirmwareRecord(RID_PORT_STATUS, {kPortDisabled});
    UpdateFirmwareRecord(RID_CURRENT_BSSID, std::vector<std::uint16_t>(3, 0));
    return CommandResult::kSuccess;
}

// A pseudo-IBSS BSSID is made up from the station's address as a locally administered one.
std::vector<std::uint16_t> MacController::CurrentBssidFor(std::uint16_t port_type) const {
    const std::uint16_t source = port_type == kHostIbss     ? RID_OWN_BSSID
                                 : port_type == kPseudoIbss ? RID_OWN_MAC_ADDRESS
                                                            : 0;
    std::vector<std::uint16_t> bssid(3, 0);
    const std::optional<std::vector<std::uint16_t>> record =
        source != 0 ? Record(source) : std::nullopt;
    if (record && record->size() == bssid.size()) {
        bssid = *record;
    }
    if (port_type == kPseudoIbss) {
        bssid[0] = static_cast<std::uint16_t>((bssid[0] & ~kGroupAddress) | kLocallyAdministered);
    }
    return bssid;
}

// The firmware keeps its own records current, but only those it has.
void MacController::UpdateFirmwareRecord(std::uint16_t rid, std::vector<std::uint16_t> words) {
    if (const auto found = records_.find(rid); found != records_.end()) {
        found->second = std::move(words);
    }
}

}  // namespace hvw::card
