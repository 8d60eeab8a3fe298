#pragma once

// The firmware's port: CMD_ENABLE starts it in the type RID_PORT_TYPE holds and CMD_DISABLE
// stops it; both keep RID_PORT_STATUS and RID_CURRENT_BSSID up to date. On the air the radio
// runs the port from there on.

#include <cstdint>
#include <optional>
#include <vector>

#include "card/card_profile.h"
#include "card/controller_types.h"
#include "radio_port.h"
#include "record_store.h"

namespace hvw::card {

class PortState {
  public:
    PortState(const CardProfile& profile, RecordStore& records, RadioPort& radio)
        : profile_(profile), records_(records), radio_(radio) {}

    CommandResult Enable();
    CommandResult Disable();
    // CMD_INITIALIZE: the port stops without a word (the records are restored anyway).
    void Stop();

    bool Enabled() const { return enabled_; }
    // The port type the running port was enabled with; none while disabled.
    std::optional<std::uint16_t> EnabledType() const;

  private:
    std::vector<std::uint16_t> CurrentBssidFor(std::uint16_t port_type) const;

    const CardProfile& profile_;
    RecordStore& records_;
    RadioPort& radio_;
    bool enabled_ = false;
    std::uint16_t type_ = 0;
};

}  // namespace hvw::card
