/*
 * Writes the frames put on air to a pcap file, with the 802.11 link type. The constructor writes
 * the file header before registering as an observer, so no record can precede it.
 */
#include "air/pcap_monitor.h"

#include "air/frame_format.h"

namespace hvw::air {
namespace {

// All fields are written low byte first; readers tell the byte order from how this value appears.
constexpr std::uint32_t kMagic = 0xA1B2C3D4;  // microsecond time stamps
constexpr std::uint16_t kVersionMajor = 2;
constexpr std::uint16_t kVersionMinor = 4;
constexpr std::uint32_t kSnapLength = 65535;
constexpr std::uint32_t kLinkType80211 = 105;

}  // namespace

PcapMonitor::PcapMonitor(Medium& medium, const std::string& path)
    : medium_(medium), out_(path, std::ios::binary | std::ios::trunc) {
    PutU32(kMagic);
    PutU16(kVersionMajor);
    PutU16(kVersionMinor);
    PutU32(0);  // time zone
    PutU32(0);  // accuracy
    PutU32(kSnapLength);
    PutU32(kLinkType80211);
    medium_.AddObserver(*this);
}

PcapMonitor::~PcapMonitor() {
    medium_.RemoveObserver(*this);
}

void PcapMonitor::OnAir(const AirFrame& frame) {
    // The FCS is left out of the record.
    const auto length = static_cast<std::uint32_t>(frame.bytes.size() - kFcsLength);
    // Simulated time splits into seconds and microseconds: 2500000 becomes 2 and 500000.
    PutU32(static_cast<std::uint32_t>(frame.start / 1'000'000));
    PutU32(static_cast<std::uint32_t>(frame.start % 1'000'000));
    // Captured and original length are equal because nothing is truncated.
    PutU32(length);
    PutU32(length);
    out_.write(reinterpret_cast<const char*>(frame.bytes.data()), length);
    ++records_;
}

void PcapMonitor::PutU32(std::uint32_t value) {
    const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8),
                          static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    out_.write(bytes, 4);
}

void PcapMonitor::PutU16(std::uint16_t value) {
    const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    out_.write(bytes, 2);
}

}  // namespace hvw::air
