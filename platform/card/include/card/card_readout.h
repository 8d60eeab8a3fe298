#pragma once

// What tests and hvwsim see of a card beside the bus, read-only: what it did (commands, register
// accesses, events, buffers, the port, the auxiliary port), the records it holds and its
// memory. The driver reaches none of it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "card/controller_types.h"

namespace hvw::card {

class AuxPort;
class BufferMemory;
class CardMemory;
class CommandEngine;
class EventRegisters;
class PortState;
class RecordStore;
class RegisterFile;

class CardReadout {
  public:
    CardReadout(const CommandEngine& engine, const RegisterFile& registers,
                const EventRegisters& events, const BufferMemory& buffers, const PortState& port,
                const RecordStore& records, const CardMemory& memory, const AuxPort& aux)
        : engine_(engine),
          registers_(registers),
          events_(events),
          buffers_(buffers),
          port_(port),
          records_(records),
          memory_(memory),
          aux_(aux) {}

    // Every write of REG_COMMAND, taken or not.
    const std::vector<IssuedCommand>& CommandLog() const;
    // Every 16-bit and 8-bit register access, decoded or not.
    std::uint64_t RegisterAccesses() const;
    // REG_EV_STAT and REG_INT_EN, as they stand (looking changes nothing).
    std::uint16_t EventStatus() const;
    std::uint16_t InterruptEnable() const;
    std::size_t AllocatedBuffers() const;

    bool PortEnabled() const;
    // The port type the running port was enabled with; none while disabled.
    std::optional<std::uint16_t> EnabledPortType() const;

    // The committed records (keys included, unlike what CMD_ACCESS_READ delivers), for tests and
    // `--dump records`.
    const RecordMap& Records() const;
    std::optional<std::vector<std::uint16_t>> Record(std::uint16_t rid) const;

    // Card memory from `address` on: bit 31 names the auxiliary port's second window (the
    // non-volatile memory by the low 17 bits); other addresses are the non-volatile memory's
    // programming addresses or whatever the port's first window shows there. Nothing there
    // reads 0xFF.
    std::vector<std::uint8_t> Memory(std::uint32_t address, std::uint32_t bytes) const;
    bool AuxPortOpen() const;

  private:
    const CommandEngine& engine_;
    const RegisterFile& registers_;
    const EventRegisters& events_;
    const BufferMemory& buffers_;
    const PortState& port_;
    const RecordStore& records_;
    const CardMemory& memory_;
    const AuxPort& aux_;
};

}  // namespace hvw::card
