#pragma once

// The machine's hold on the card's firmware, for tests and hvwsim: records it has, with other
// words, or lacks, beyond what the profile says. Unlike what the host writes, they outlive every
// initialise. The driver reaches none of it.

#include <cstdint>
#include <vector>

namespace hvw::card {

class RecordStore;

class CardFirmware {
  public:
    explicit CardFirmware(RecordStore& records) : records_(records) {}

    void SetRecord(std::uint16_t rid, std::vector<std::uint16_t> words);
    void RemoveRecord(std::uint16_t rid);

  private:
    RecordStore& records_;
};

}  // namespace hvw::card
