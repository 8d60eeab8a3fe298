#pragma once

// CMD_DOWNLOAD and CMD_PROGRAM. A download arms programming of a target range of the
// non-volatile memory (it must lie there and fit the download buffer; an empty one may name
// any address); the program that follows copies the download buffer into that range, and
// without a download it fails. Either way the program uses the download up. An initialise
// forgets it.

#include <cstdint>
#include <optional>

#include "card/card_profile.h"
#include "card/controller_types.h"
#include "card/fault_knobs.h"
#include "card_memory.h"
#include "sim/scheduler.h"

namespace hvw::card {

class FlashProgrammer {
  public:
    FlashProgrammer(const CardProfile& profile, const FaultKnobs& faults, CardMemory& memory)
        : profile_(profile), faults_(faults), memory_(memory) {}

    CommandResult Download(std::uint16_t address_low, std::uint16_t address_high,
                           std::uint16_t bytes);
    CommandResult Program();
    // How long a program of what is armed now takes.
    sim::Microseconds ProgramDuration() const;
    void Forget() { armed_.reset(); }

  private:
    struct Armed {
        std::uint32_t target = 0;
        std::uint16_t bytes = 0;
    };

    std::uint32_t BufferAddress() const;
    std::uint16_t BufferBytes() const;

    const CardProfile& profile_;
    const FaultKnobs& faults_;
    CardMemory& memory_;
    std::optional<Armed> armed_;
};

}  // namespace hvw::card
