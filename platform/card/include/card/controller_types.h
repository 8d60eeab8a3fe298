#pragma once

// What the controller's parts and the card's observers share: the results a command completes
// with, the command log's entries, the buffer ids that name records, and records by id.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "sim/scheduler.h"

namespace hvw::card {

// Results the controller reports in REG_STATUS bits 8-14.
enum class CommandResult : std::uint8_t {
    kSuccess = 0x00,
    kUnknownCommand = 0x01,
    kNoSuchRecord = 0x04,     // read of a record the firmware does not have
    kBadRecord = 0x05,        // commit of a buffer whose header does not name the record
    kNoBufferSpace = 0x06,    // allocation refused
    kValueRefused = 0x07,     // record value, length or port type the firmware does not take
    kFlashWriteFailed = 0x08  // the non-volatile memory did not take the whole block
};

// One write of REG_COMMAND, for tests and traces.
struct IssuedCommand {
    sim::Microseconds time = 0;
    std::uint16_t code = 0;
    std::array<std::uint16_t, 3> params{};
    bool accepted = false;  // false: written while busy (or while busy was stuck) and ignored
};

// Selecting an id from here on names that record's buffer, which holds up to kRecordBufferBytes
// (bytes past them are dropped on writing and read 0); lower ids are transmit and frame buffers.
inline constexpr std::uint16_t kFirstRecordBuffer = 0xFC00;
// Received and information frames have buffers of their own, from kFirstFrameBuffer on, below the
// record ids and above every transmit buffer.
inline constexpr std::uint16_t kFirstFrameBuffer = 0x0800;
inline constexpr std::uint16_t kFrameBufferStep = 0x0010;
inline constexpr std::uint16_t kFrameBuffers = 128;
inline constexpr std::size_t kRecordBufferBytes = 1024;

// rid -> data words (without the length and rid words).
using RecordMap = std::map<std::uint16_t, std::vector<std::uint16_t>>;

}  // namespace hvw::card
