/*
 * Gives outside code a read view of the card's state by passing each question to the part that
 * holds the answer, such as the command engine, the event registers or the memory. Nothing is
 * cached here, so an answer is fetched at the moment of the call.
 */
#include "card/card_readout.h"

#include "aux_port.h"
#include "buffer_memory.h"
#include "card_memory.h"
#include "command_engine.h"
#include "event_registers.h"
#include "port_state.h"
#include "record_store.h"
#include "register_file.h"

namespace hvw::card {

// The log also holds commands refused while the engine was busy, marked as not accepted, and the
// returned reference shows later commands too.
const std::vector<IssuedCommand>& CardReadout::CommandLog() const {
    return engine_.Log();
}

std::uint64_t CardReadout::RegisterAccesses() const {
    return registers_.Accesses();
}

std::uint16_t CardReadout::EventStatus() const {
    return events_.Status();
}

std::uint16_t CardReadout::InterruptEnable() const {
    return events_.Enable();
}

std::size_t CardReadout::AllocatedBuffers() const {
    return buffers_.AllocatedBuffers();
}

bool CardReadout::PortEnabled() const {
    return port_.Enabled();
}

std::optional<std::uint16_t> CardReadout::EnabledPortType() const {
    return port_.EnabledType();
}

const RecordMap& CardReadout::Records() const {
    return records_.All();
}

std::optional<std::vector<std::uint16_t>> CardReadout::Record(std::uint16_t rid) const {
    return records_.Find(rid);
}

std::vector<std::uint8_t> CardReadout::Memory(std::uint32_t address, std::uint32_t bytes) const {
    return memory_.Inspect(address, bytes);
}

bool CardReadout::AuxPortOpen() const {
    return aux_.Open();
}

}  // namespace hvw::card
