#pragma once

// The machine's hold on the card's firmware, for tests and hvwsim: records it has, with other
// words, or lacks, beyond what the profile says (unlike what the host writes, they outlive every
// initialise); card memory set as it wishes; the counters and scan results it reports; and what
// it tells the host of its own accord (link changes, received frames, any information frame).
// The driver reaches none of it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "card/scan_result.h"
#include "info_frames.h"

namespace hvw::card {

class CardMemory;
class InfoFrameSource;
class RecordStore;

class CardFirmware {
  public:
    using Tallies = std::array<std::uint16_t, INFO_TALLY_COUNTERS>;

    CardFirmware(RecordStore& records, CardMemory& memory, InfoFrameSource& info)
        : records_(records), memory_(memory), info_(info) {}

    void SetRecord(std::uint16_t rid, std::vector<std::uint16_t> words);
    void RemoveRecord(std::uint16_t rid);

    // Card memory from `address` on, as CardReadout::Memory reads it; the non-volatile memory
    // by its programming addresses or read view, bit 31 its second window.
    void PresetMemory(std::uint32_t address, std::span<const std::uint8_t> bytes);

    // The counters the next tally frame reports (they start again after it and at initialise).
    void SetTallies(const Tallies& tallies);
    // What the next scan reports; without it a scan reports what the air holds (nothing off the
    // air).
    void QueueScanResults(std::vector<ScanResult> results);

    // A link-status frame with `code` (common/link_codes.h), RID_PORT_STATUS and
    // RID_CURRENT_BSSID brought up to date first.
    void RaiseLinkStatus(std::uint16_t code, const std::array<std::uint8_t, 6>& bssid);
    // Any information frame: `data` after the length and type words.
    void RaiseInfoFrame(std::uint16_t type, const std::vector<std::uint16_t>& data);
    // A received frame, descriptor and body, in a receive buffer of its own.
    void ReceiveFrame(const std::vector<std::uint8_t>& frame);

  private:
    RecordStore& records_;
    CardMemory& memory_;
    InfoFrameSource& info_;
};

}  // namespace hvw::card
