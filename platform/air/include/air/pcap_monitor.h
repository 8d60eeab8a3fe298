// A monitor on the air that writes every transmission, on every channel, to a pcap file of link
// type 105 (802.11 without FCS) as Wireshark and tshark read it: management frames, ACKs,
// retries and collided frames alike, each stamped with the virtual microsecond its preamble
// began.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "air/medium.h"

namespace hvw::air {

class PcapMonitor : public AirObserver {
  public:
    // Writes the file header at once; Ok() tells whether the file could be opened.
    PcapMonitor(Medium& medium, const std::string& path);
    ~PcapMonitor() override;
    PcapMonitor(const PcapMonitor&) = delete;
    PcapMonitor& operator=(const PcapMonitor&) = delete;

    bool Ok() const { return out_.good(); }
    std::uint64_t Records() const { return records_; }
    void Flush() { out_.flush(); }

    void OnAir(const AirFrame& frame) override;

  private:
    void PutU32(std::uint32_t value);
    void PutU16(std::uint16_t value);

    Medium& medium_;
    std::ofstream out_;
    std::uint64_t records_ = 0;
};

}  // namespace hvw::air
