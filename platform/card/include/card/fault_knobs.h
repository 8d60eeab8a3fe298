#pragma once

// Faults a test or a machine description injects into the card. All are off by default; the card
// consults them at the moment they matter, so they may be changed at any time.

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "sim/scheduler.h"

namespace hvw::card {

// How one command code misbehaves.
struct CommandFault {
    bool never_completes = false;  // taken (busy clears) but no completion event ever comes
    std::optional<sim::Microseconds>
        completion_delay;  // replaces the usual delay: late completions
    std::uint8_t result =
        0;  // non-zero: completes with this result (7 bits) in REG_STATUS bits 8-14
    std::optional<unsigned> times;  // how many more commands it hits; none = every one
};

struct FaultKnobs {
    // REG_COMMAND keeps bit 15 set and every command written is ignored.
    bool busy_stuck = false;
    // Keyed by the command code as written to REG_COMMAND (CMD_ACCESS_READ and CMD_ACCESS_WRITE
    // are different keys).
    std::map<std::uint16_t, CommandFault> commands;
    // REG_OFFSET0/1 keep bit 15 set: the paths never finish positioning.
    bool offset_busy_stuck = false;
    // The card is gone: registers read 0xFFFF (8-bit 0xFF), attribute memory and PCI
    // configuration space read all ones, writes are dropped, commands never run, the interrupt
    // line is low. (Clearing it brings the card back as it was.)
    bool card_removed = false;
    // After the host writes into the buffer of one of these records, reading it back gives every
    // byte with bit 0 inverted, so write verification fails. record_writes_unverified covers
    // every rid. (CMD_ACCESS_WRITE still commits what the host wrote.)
    std::set<std::uint16_t> unverified_records;
    bool record_writes_unverified = false;
    // CMD_ACCESS_WRITE of these records fails with CommandResult::kValueRefused, whatever the
    // value; the record keeps its committed value.
    std::set<std::uint16_t> refused_record_writes;
    // The configuration option register ignores writes (reads back 0).
    bool config_option_stuck = false;
    // REG_EV_ACK writes clear nothing: the events stay raised for ever.
    bool acknowledge_ignored = false;
    // A PCI configuration read delivers at most this many bytes.
    std::optional<std::uint32_t> pci_read_limit;
    // The auxiliary port takes an open or close but REG_CONTROL never reaches the new state.
    bool aux_port_never_settles = false;
    // CMD_PROGRAM stops after this many bytes of a longer block and fails with
    // CommandResult::kFlashWriteFailed. (A forced CMD_PROGRAM result writes nothing.)
    std::optional<std::uint32_t> program_stops_after;
};

}  // namespace hvw::card
