#pragma once

// The controller's auxiliary port onto card memory: REG_CONTROL opens and closes it, but only
// while REG_PARAM0-2 hold the port's three keys; it then reads the value written until it
// settles a little later in the new state (0xC000 open, 0 closed). REG_AUX_PAGE and
// REG_AUX_OFFSET (bits 0-6, bit 12 the second window) give the position; REG_AUX_DATA moves a
// word there and advances by 2, the offset carrying into the page. A memory-mapped controller
// has 19 address lines in the first window; the others use every bit of page and offset. While
// the port is not open the data register reads 0 and takes nothing. The port is the
// controller's, not the firmware's: an initialise leaves it as it is.

#include <array>
#include <cstdint>

#include "card/card_profile.h"
#include "card/fault_knobs.h"
#include "card_events.h"
#include "card_memory.h"

namespace hvw::card {

class AuxPort {
  public:
    AuxPort(const CardProfile& profile, CardEvents& events, const FaultKnobs& faults,
            CardMemory& memory);

    std::uint16_t Control() const { return control_; }
    void WriteControl(std::uint16_t value, const std::array<std::uint16_t, 3>& params);
    bool Open() const;

    std::uint16_t Page() const { return page_; }
    std::uint16_t Offset() const;
    void SetPage(std::uint16_t page) { page_ = page; }
    void SetOffset(std::uint16_t offset);

    std::uint16_t ReadData();
    void WriteData(std::uint16_t word);

  private:
    std::uint32_t Address() const;
    void Advance();
    void Settle(std::uint64_t change, std::uint16_t state);

    CardEvents& events_;
    const FaultKnobs& faults_;
    CardMemory& memory_;
    const std::uint32_t lines_;
    std::uint16_t control_ = 0;
    std::uint64_t changes_ = 0;  // a settle belongs to the last change only
    std::uint16_t page_ = 0;
    std::uint16_t offset_ = 0;
    bool second_window_ = false;
};

}  // namespace hvw::card
