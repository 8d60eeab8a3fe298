#pragma once

// The machine's hold on the card's firmware, for tests and hvwsim: records it has, with other
// words, or lacks, beyond what the profile says, and card memory set as it wishes. Unlike what
// the host writes, the records outlive every initialise. The driver reaches none of it.

#include <cstdint>
#include <span>
#include <vector>

namespace hvw::card {

class CardMemory;
class RecordStore;

class CardFirmware {
  public:
    CardFirmware(RecordStore& records, CardMemory& memory) : records_(records), memory_(memory) {}

    void SetRecord(std::uint16_t rid, std::vector<std::uint16_t> words);
    void RemoveRecord(std::uint16_t rid);

    // Card memory from `address` on, as CardInspection::Memory reads it; the non-volatile memory
    // by its programming addresses or read view, bit 31 its second window.
    void PresetMemory(std::uint32_t address, std::span<const std::uint8_t> bytes);

  private:
    RecordStore& records_;
    CardMemory& memory_;
};

}  // namespace hvw::card
