#include "port_state.h"

#include "link_codes.h"
#include "record_ids.h"
#include "record_rules.h"

namespace hvw::card {
namespace {

constexpr std::uint16_t kPseudoIbss = 3;
constexpr std::uint16_t kHostIbss = 4;
constexpr std::uint16_t kLocallyAdministered = 0x0002;
constexpr std::uint16_t kGroupAddress = 0x0001;

}  // namespace

std::optional<std::uint16_t> PortState::EnabledType() const {
    if (!enabled_) {
        return std::nullopt;
    }
    return type_;
}

// Off the air, an infrastructure or firmware-IBSS port searches for ever with a
// zero BSSID. A pseudo-IBSS port and one the host joined run at once: the first on a BSSID of its
// own, the second on RID_OWN_BSSID as the host set it.
CommandResult PortState::Enable() {
    const std::optional<std::vector<std::uint16_t>> type = records_.Find(RID_PORT_TYPE);
    if (!type || type->size() != 1 || !PortTypeSupported(type->front(), profile_)) {
        return CommandResult::kValueRefused;
    }
    enabled_ = true;
    type_ = type->front();
    const bool runs_alone = type_ == kPseudoIbss || type_ == kHostIbss;
    records_.Update(RID_PORT_STATUS, {runs_alone ? PORT_STATUS_CONNECTED : PORT_STATUS_SEARCHING});
    records_.Update(RID_CURRENT_BSSID, CurrentBssidFor(type_));
    radio_.Start(type_);
    return CommandResult::kSuccess;
}

CommandResult PortState::Disable() {
    enabled_ = false;
    radio_.Stop();
    records_.Update(RID_PORT_STATUS, {PORT_STATUS_DISABLED});
    records_.Update(RID_CURRENT_BSSID, std::vector<std::uint16_t>(3, 0));
    return CommandResult::kSuccess;
}

void PortState::Stop() {
    enabled_ = false;
    radio_.Stop();
    type_ = 0;
}

// A pseudo-IBSS BSSID is made up from the station's address as a locally administered one.
std::vector<std::uint16_t> PortState::CurrentBssidFor(std::uint16_t port_type) const {
    const std::uint16_t source = port_type == kHostIbss     ? RID_OWN_BSSID
                                 : port_type == kPseudoIbss ? RID_OWN_MAC_ADDRESS
                                                            : 0;
    std::vector<std::uint16_t> bssid(3, 0);
    const std::optional<std::vector<std::uint16_t>> record =
        source != 0 ? records_.Find(source) : std::nullopt;
    if (record && record->size() == bssid.size()) {
        bssid = *record;
    }
    if (port_type == kPseudoIbss) {
        bssid[0] = static_cast<std::uint16_t>((bssid[0] & ~kGroupAddress) | kLocallyAdministered);
    }
    return bssid;
}

}  // namespace hvw::card
