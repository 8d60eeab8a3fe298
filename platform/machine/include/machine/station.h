#pragma once

// One of our adapters on a machine: its card, the key its installation wrote and, once booted,
// the NDIS adapter handle.

#include <string>

#include "bus/bus.h"
#include "card/mac_controller.h"
#include "ndis/machine_adapter.h"

namespace hvw::machine {

struct Station {
    Station(sim::Scheduler& scheduler, const card::CardProfile& profile, unsigned instance_number)
        : card(scheduler, profile), instance(instance_number) {}

    card::MacController card;
    unsigned instance;               // adapter instance number, 0 for the first
    bus::SlotId slot = 0;            // where the card sits on the machine's bus
    std::string key;                 // where NDIS reads its parameters
    std::string device_instance_id;  // 2000 and XP: its key under Enum; else empty
    // What the host is told beyond the card and the key; may be changed until the station boots.
    ndis::AdapterDescription description;
    NDIS_HANDLE adapter = 0;  // 0 until it boots
};

}  // namespace hvw::machine
