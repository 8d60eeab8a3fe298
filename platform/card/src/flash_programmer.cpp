/*
 * Moves data from the download buffer in card RAM to the non-volatile memory in two steps.
 * Download checks a target and length and records them in armed_; Program takes that record, reads
 * the buffer and writes the block. Since the buffer is only read by Program, the bytes in it at
 * that moment are the ones written. ProgramDuration has to be asked before Program, which clears
 * the record it works from.
 */
#include "flash_programmer.h"

#include <algorithm>
#include <vector>

#include "card/card_timing.h"
#include "mac_registers.h"

namespace hvw::card {

std::uint32_t FlashProgrammer::BufferAddress() const {
    return (static_cast<std::uint32_t>(profile_.download_buffer[0]) << AUX_PAGE_SHIFT) |
           profile_.download_buffer[1];
}

std::uint16_t FlashProgrammer::BufferBytes() const {
    return profile_.download_buffer[2];
}

CommandResult FlashProgrammer::Download(std::uint16_t address_low, std::uint16_t address_high,
                                        std::uint16_t bytes) {
    // For example, high 0x003F and low 0x1000 give 0x003F1000.
    const std::uint32_t target = (static_cast<std::uint32_t>(address_high) << 16) | address_low;
    // A refusal also drops an earlier arming, so a following Program cannot write to the old
    // target.
    if (bytes > BufferBytes() || (bytes != 0 && !memory_.HoldsFlash(target, bytes))) {
        armed_.reset();
        return CommandResult::kValueRefused;
    }
    armed_ = Armed{target, bytes};
    return CommandResult::kSuccess;
}

CommandResult FlashProgrammer::Program() {
    if (!armed_) {
        return CommandResult::kValueRefused;
    }
    const Armed download = *armed_;
    armed_.reset();
    // With no limit set, 0xFFFFFFFF exceeds any 16-bit length and the whole block goes through.
    // With 128 bytes armed and a limit of 64, the first 64 are still written and the result is
    // kFlashWriteFailed.
    const std::uint32_t taken =
        std::min<std::uint32_t>(download.bytes, faults_.program_stops_after.value_or(0xFFFFFFFF));
    std::vector<std::uint8_t> block(taken);
    for (std::uint32_t i = 0; i < taken; ++i) {
        block[i] = memory_.ReadRam(BufferAddress() + i);
    }
    memory_.Program(download.target, block);
    return taken == download.bytes ? CommandResult::kSuccess : CommandResult::kFlashWriteFailed;
}

sim::Microseconds FlashProgrammer::ProgramDuration() const {
    return ProgramDelay(armed_ ? armed_->bytes : 0);
}

}  // namespace hvw::card
