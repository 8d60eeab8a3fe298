#pragma once

// How long the controller takes, on the virtual clock. The hardware's own figures are not ours to
// know; these are plain, plausible ones: a command is taken within a few microseconds, most
// complete within tens of microseconds, an initialise takes a couple of milliseconds, and a path
// needs a few microseconds to position. All are well inside the driver's polling limits.

#include <cstdint>

#include "sim/scheduler.h"

namespace hvw::card {

inline constexpr sim::Microseconds kCommandBusyMicros = 3;   // REG_COMMAND bit 15 after a write
inline constexpr sim::Microseconds kPathPositionMicros = 4;  // REG_OFFSETn bit 15 after a write
inline constexpr sim::Microseconds kAllocationEventMicros =
    20;                                                        // allocation event after completion
inline constexpr sim::Microseconds kAuxPortSettleMicros = 40;  // REG_CONTROL after open or close
inline constexpr sim::Microseconds kInfoFrameMicros = 50;      // tally frame after an inquiry
inline constexpr sim::Microseconds kScanMicros = 50000;        // scan results after the request

// From the write of REG_COMMAND to the completion event.
sim::Microseconds CompletionDelay(std::uint16_t command);
// CMD_PROGRAM of a block of `bytes`: the flash takes its time per word.
sim::Microseconds ProgramDelay(std::uint32_t bytes);

}  // namespace hvw::card
