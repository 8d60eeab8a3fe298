#pragma once

// The controller's command engine behind REG_COMMAND, REG_STATUS and REG_RESP0-2. A command is
// taken unless the engine is busy and keeps it busy only until taken, so one written after that
// runs alongside the last; it completes later with its code's low six bits and its result (bits
// 8-14) in the status, and EV_CMD. Commands run on the other parts: initialise, enable and
// disable the port, allocate, read and write records, ask for information frames (an inquiry
// for tallies, a committed scan request for scan results), and download and program flash.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "buffer_memory.h"
#include "card/controller_types.h"
#include "card/fault_knobs.h"
#include "card_events.h"
#include "event_registers.h"
#include "flash_programmer.h"
#include "info_frame_source.h"
#include "port_state.h"
#include "radio_port.h"
#include "record_store.h"

namespace hvw::card {

class CommandEngine {
  public:
    using Params = std::array<std::uint16_t, 3>;

    CommandEngine(CardEvents& events, FaultKnobs& faults, EventRegisters& event_registers,
                  BufferMemory& buffers, RecordStore& records, PortState& port, RadioPort& radio,
                  FlashProgrammer& flash, InfoFrameSource& info)
        : events_(events),
          faults_(faults),
          event_registers_(event_registers),
          buffers_(buffers),
          records_(records),
          port_(port),
          radio_(radio),
          flash_(flash),
          info_(info) {}

    // REG_COMMAND reads the last command taken, with COMMAND_BUSY until it was taken.
    std::uint16_t CommandRegister() const;
    std::uint16_t Status() const { return status_; }
    std::uint16_t Response(std::size_t index) const { return responses_[index]; }
    // A write of REG_COMMAND with the parameter registers as they stand.
    void Issue(std::uint16_t code, const Params& params);

    const std::vector<IssuedCommand>& Log() const { return log_; }

  private:
    std::optional<CommandFault> TakeFault(std::uint16_t code);
    void Complete(std::uint16_t code, const Params& params,
                  std::optional<std::uint8_t> forced_result);
    CommandResult Execute(std::uint16_t code, const Params& params);
    CommandResult Initialize();
    CommandResult Allocate(std::uint16_t bytes);
    CommandResult TransmitReclaim(std::uint16_t fid);
    CommandResult AccessRead(std::uint16_t rid);
    CommandResult AccessWrite(std::uint16_t rid);
    CommandResult Inquire(std::uint16_t type);
    void AnswerScanRequest(std::uint16_t rid);

    CardEvents& events_;
    FaultKnobs& faults_;
    EventRegisters& event_registers_;
    BufferMemory& buffers_;
    RecordStore& records_;
    PortState& port_;
    RadioPort& radio_;
    FlashProgrammer& flash_;
    InfoFrameSource& info_;

    std::uint16_t last_command_ = 0;
    bool busy_ = false;
    std::uint16_t status_ = 0;
    std::array<std::uint16_t, 3> responses_{};
    std::vector<IssuedCommand> log_;
};

}  // namespace hvw::card
