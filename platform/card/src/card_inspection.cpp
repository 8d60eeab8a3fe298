/*
 * Offers a view of the card's inner state through const methods that each ask the part owning it,
 * so results show the moment of the call.
 */
#include "card/card_inspection.h"

#include "aux_port.h"
#include "buffer_memory.h"
#include "card_memory.h"
#include "command_engine.h"
#include "event_registers.h"
#include "port_state.h"
#include "record_store.h"
#include "register_file.h"

namespace hvw::card {

const std::vector<IssuedCommand>& CardInspection::CommandLog() const {
    return engine_.Log();
}

std::uint64_t CardInspection::RegisterAccesses() const {
    return registers_.Accesses();
}

std::uint16_t CardInspection::EventStatus() const {
    return events_.Status();
}

std::uint16_t CardInspection::InterruptEnable() const {
    return events_.Enable();
}

// Counts transmit buffers only; frame and record buffers are left out.
std::size_t CardInspection::AllocatedBuffers() const {
    return buffers_.AllocatedBuffers();
}

bool CardInspection::PortEnabled() const {
    return port_.Enabled();
}

std::optional<std::uint16_t> CardInspection::EnabledPortType() const {
    return port_.EnabledType();
}

const RecordMap& CardInspection::Records() const {
    return records_.All();
}

// Returns the words by value, unlike Records, which hands out a reference to the store's own map.
std::optional<std::vector<std::uint16_t>> CardInspection::Record(std::uint16_t rid) const {
    return records_.Find(rid);
}

// Reads memory directly, so the auxiliary port need not be open.
std::vector<std::uint8_t> CardInspection::Memory(std::uint32_t address, std::uint32_t bytes) const {
    return memory_.Inspect(address, bytes);
}

// False while an opening has yet to settle.
bool CardInspection::AuxPortOpen() const {
    return aux_.Open();
}

}  // namespace hvw::card
