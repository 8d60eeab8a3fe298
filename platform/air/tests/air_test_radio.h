// Test radios and a log of the air, shared by the medium, access point and station tests.
#pragma once

#include <cstdint>
#include <vector>

#include "air/medium.h"

namespace hvw::air::testing {

struct Heard {
    std::vector<std::uint8_t> bytes;
    Rate rate;
    Preamble preamble;
    int signal_dbm;
    sim::Microseconds start;
    sim::Microseconds end;  // when the receiver got it: the frame's last bit
};

// Records what it receives and how its transmissions ended.
class RecordingRadio : public RadioListener {
  public:
    explicit RecordingRadio(const sim::Scheduler& clock) : clock_(clock) {}

    void OnReceive(const ReceivedFrame& frame) override {
        heard.push_back({{frame.bytes.begin(), frame.bytes.end()},
                         frame.rate,
                         frame.preamble,
                         frame.signal_dbm,
                         frame.start,
                         clock_.Now()});
    }
    void OnTransmitDone(const TransmitReport& report) override { reports.push_back(report); }

    std::vector<Heard> heard;
    std::vector<TransmitReport> reports;

  private:
    const sim::Scheduler& clock_;
};

struct AirRecord {
    sim::Microseconds start;
    sim::Microseconds end;
    Channel channel;
    RadioId transmitter;
    std::vector<std::uint8_t> bytes;  // with FCS
    Rate rate;
};

class AirLog : public AirObserver {
  public:
    void OnAir(const AirFrame& frame) override {
        frames.push_back({frame.start,
                          frame.end,
                          frame.channel,
                          frame.transmitter,
                          {frame.bytes.begin(), frame.bytes.end()},
                          frame.rate});
    }
    std::vector<AirRecord> frames;
};

}  // namespace hvw::air::testing
