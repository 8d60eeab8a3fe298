#pragma once

// The controller's 16-bit registers by offset (0x00..0x3E, even), each handed to the part that
// gives it its behaviour; the parameters and the registers of no stated use keep what is written.
// Offsets past the file or odd ones decode to nothing: reads float high, writes vanish, and so does
// everything while the card is removed. 8-bit accesses to REG_DATA0/1 move one byte through the
// path; on other registers an 8-bit read gives the low (even offset) or high (odd offset) byte and
// an 8-bit write is ignored.

#include <array>
#include <cstdint>
#include <optional>

#include "aux_port.h"
#include "buffer_memory.h"
#include "card/fault_knobs.h"
#include "command_engine.h"
#include "event_registers.h"

namespace hvw::card {

class RegisterFile {
  public:
    RegisterFile(const FaultKnobs& faults, CommandEngine& engine, EventRegisters& events,
                 BufferMemory& buffers, AuxPort& aux)
        : faults_(faults), engine_(engine), events_(events), buffers_(buffers), aux_(aux) {}

    std::uint16_t Read(std::uint16_t offset);
    void Write(std::uint16_t offset, std::uint16_t value);
    std::uint8_t Read8(std::uint16_t offset);
    void Write8(std::uint16_t offset, std::uint8_t value);

    // Every access the host made, decoded or not.
    std::uint64_t Accesses() const { return accesses_; }

  private:
    std::uint16_t ReadLive(std::uint16_t offset);
    void WriteLive(std::uint16_t offset, std::uint16_t value);
    std::uint16_t& Plain(std::uint16_t offset) { return plain_[offset / 2]; }

    const FaultKnobs& faults_;
    CommandEngine& engine_;
    EventRegisters& events_;
    BufferMemory& buffers_;
    AuxPort& aux_;
    std::array<std::uint16_t, 32> plain_{};  // registers without behaviour of their own
    std::uint64_t accesses_ = 0;
};

}  // namespace hvw::card
