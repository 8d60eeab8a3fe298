/*
 * Models a keyed port as a control word that changes in two steps and a position that steps
 * through card memory. WriteControl stores the request and schedules Settle, which later puts the
 * final state in its place. ReadData and WriteData work only once that state is open; both build a
 * flat address from page and offset, move two bytes through CardMemory and then call Advance.
 */
#include "aux_port.h"

#include "card/card_timing.h"
#include "mac_registers.h"

namespace hvw::card {
namespace {

constexpr std::uint32_t kMemoryMappedLines = 0x7FFFF;
constexpr std::uint32_t kEveryLine = 0xFFFFFFFF;
constexpr std::array<std::uint16_t, 3> kKeys = {AUX_KEY0, AUX_KEY1, AUX_KEY2};

}  // namespace

AuxPort::AuxPort(const CardProfile& profile, CardEvents& events, const FaultKnobs& faults,
                 CardMemory& memory)
    : events_(events),
      faults_(faults),
      memory_(memory),
      lines_(profile.Attachment() == CardAttachment::kMemoryMapped ? kMemoryMappedLines
                                                                   : kEveryLine) {}

// All three keys must match in order, and the value must be one of the two requests; otherwise the
// write is ignored and a pending change goes on undisturbed.
void AuxPort::WriteControl(std::uint16_t value, const std::array<std::uint16_t, 3>& params) {
    if (params != kKeys || (value != AUX_CONTROL_OPEN && value != AUX_CONTROL_CLOSE)) {
        return;
    }
    control_ = value;
    // The event carries its own change number. If a close follows an open before it settles, the
    // open's event holds 1 while changes_ is 2, so Settle ignores it.
    const std::uint64_t change = ++changes_;
    const std::uint16_t state = value == AUX_CONTROL_OPEN ? AUX_CONTROL_OPENED : AUX_CONTROL_CLOSED;
    events_.Schedule(kAuxPortSettleMicros, [this, change, state] { Settle(change, state); });
}

void AuxPort::Settle(std::uint64_t change, std::uint16_t state) {
    if (change == changes_ && !faults_.aux_port_never_settles) {
        control_ = state;
    }
}

bool AuxPort::Open() const {
    return control_ == AUX_CONTROL_OPENED;
}

std::uint16_t AuxPort::Offset() const {
    return static_cast<std::uint16_t>(offset_ | (second_window_ ? AUX_OFFSET_SECOND_WINDOW : 0));
}

void AuxPort::SetOffset(std::uint16_t offset) {
    offset_ = offset & AUX_OFFSET_MASK;
    second_window_ = (offset & AUX_OFFSET_SECOND_WINDOW) != 0;
}

std::uint32_t AuxPort::Address() const {
    return (static_cast<std::uint32_t>(page_) << AUX_PAGE_SHIFT) | offset_;
}

// Adding to the flat address makes the carry: from the last word of a page the offset returns to 0
// and the page rises by one. Past page 0xFFFF the cast wraps to page 0. The window choice is left
// alone.
void AuxPort::Advance() {
    const std::uint32_t next = Address() + 2;
    page_ = static_cast<std::uint16_t>(next >> AUX_PAGE_SHIFT);
    offset_ = static_cast<std::uint16_t>(next & AUX_OFFSET_MASK);
}

std::uint16_t AuxPort::ReadData() {
    if (!Open()) {
        return 0;
    }
    // The address is taken before Advance, and its lower byte becomes the low half of the word.
    const std::uint32_t address = Address();
    const std::uint8_t low = memory_.ReadPort(address, second_window_, lines_);
    const std::uint8_t high = memory_.ReadPort(address + 1, second_window_, lines_);
    Advance();
    return static_cast<std::uint16_t>(low | (high << 8));
}

void AuxPort::WriteData(std::uint16_t word) {
    if (!Open()) {
        return;
    }
    const std::uint32_t address = Address();
    memory_.WritePort(address, second_window_, lines_, static_cast<std::uint8_t>(word));
    memory_.WritePort(address + 1, second_window_, lines_, static_cast<std::uint8_t>(word >> 8));
    Advance();
}

}  // namespace hvw::card
