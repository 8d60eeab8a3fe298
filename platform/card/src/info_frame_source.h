#pragma once

// The information frames the controller raises: each is put into a frame buffer of its own and
// announced with EV_INFO and REG_INFO_FID. Tallies report the counters kept since the last
// report; a scan reports the results the machine queued for it (none: an empty result); a link
// status brings RID_PORT_STATUS and RID_CURRENT_BSSID up to date before it is raised.

#include <array>
#include <cstdint>
#include <vector>

#include "buffer_memory.h"
#include "card/scan_result.h"
#include "event_registers.h"
#include "info_frames.h"
#include "record_store.h"

namespace hvw::card {

class InfoFrameSource {
  public:
    using Tallies = std::array<std::uint16_t, INFO_TALLY_COUNTERS>;

    InfoFrameSource(BufferMemory& buffers, EventRegisters& events, RecordStore& records)
        : buffers_(buffers), events_(events), records_(records) {}

    void SetTallies(const Tallies& tallies) { tallies_ = tallies; }
    // The radio's counting; the 16-bit counters wrap.
    void Count(std::size_t index, std::uint32_t amount) {
        tallies_[index] = static_cast<std::uint16_t>(tallies_[index] + amount);
    }
    void QueueScanResults(std::vector<ScanResult> results) {
        scan_results_ = std::move(results);
        scan_queued_ = true;
    }
    // Whether the machine queued what the next scan reports, in place of what the air holds.
    bool ScanQueued() const { return scan_queued_; }

    // An information frame of `type` with these data words, as it stands.
    void Raise(std::uint16_t type, const std::vector<std::uint16_t>& data);
    void RaiseTallies();
    // INFO_SCAN_RESULTS or INFO_HOST_SCAN_RESULTS with the queued results, which it uses up.
    void RaiseScanResults(std::uint16_t type);
    void RaiseLinkStatus(std::uint16_t code, const std::array<std::uint8_t, 6>& bssid);
    // A received frame (descriptor and body) announced with EV_RX and REG_RX_FID.
    void RaiseReceive(const std::vector<std::uint8_t>& frame);

    // CMD_INITIALIZE: the counters start again.
    void Restart() { tallies_ = {}; }

  private:
    std::uint16_t NextFid();

    BufferMemory& buffers_;
    EventRegisters& events_;
    RecordStore& records_;
    Tallies tallies_{};
    std::vector<ScanResult> scan_results_;
    bool scan_queued_ = false;
    std::uint16_t next_slot_ = 0;
};

}  // namespace hvw::card
