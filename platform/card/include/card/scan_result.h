#pragma once

// One network a scan of the card reports, as tests and the machine describe it; the card lays it
// out in the scan-entry form of its information frames.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hvw::card {

struct ScanResult {
    std::uint16_t channel = 1;
    std::uint16_t noise = 0;
    std::uint16_t signal = 0;
    std::array<std::uint8_t, 6> bssid{};
    std::uint16_t beacon_interval = 100;
    std::uint16_t capability = 0;
    std::string ssid;                 // at most 32 bytes are reported
    std::vector<std::uint8_t> rates;  // 500 kbit/s units, bit 7 basic; at most 10
    std::uint16_t rate = 0;
    std::uint16_t atim_window = 0;  // host scans only
};

}  // namespace hvw::card
