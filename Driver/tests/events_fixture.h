#pragma once

// A started adapter whose card reports things through its firmware door, with the clock moved
// in settles (the interrupt served) and timer ticks, and the media indications NDIS heard.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "link_codes.h"
#include "test_machine.h"

namespace hvxwnds::testing {

inline constexpr hvw::sim::Microseconds kTick = 1'000'000;
inline constexpr std::array<std::uint8_t, 6> kNetwork = {0x00, 0x40, 0x96, 0x0A, 0x0B, 0x0C};

// Only the media connects and disconnects, in order.
inline std::vector<NDIS_STATUS> MediaIndications(const TestMachine& machine) {
    std::vector<NDIS_STATUS> media;
    for (const hvw::ndis::StatusIndication& indication : machine.host.Indications()) {
        if (!indication.complete && (indication.status == NDIS_STATUS_MEDIA_CONNECT ||
                                     indication.status == NDIS_STATUS_MEDIA_DISCONNECT)) {
            media.push_back(indication.status);
        }
    }
    return media;
}

class EventsTest : public ::testing::Test {
  protected:
    void Start() { ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS); }
    void TearDown() override {
        machine.card.Faults() = {};
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty());
    }

    // Long enough for the card's events to be taken, far short of a tick.
    void Settle() { machine.scheduler.Advance(2000); }
    void Tick(int ticks = 1) { machine.scheduler.Advance(ticks * kTick); }
    void Link(std::uint16_t code) {
        machine.card.Firmware().RaiseLinkStatus(code, kNetwork);
        Settle();
    }
    std::vector<NDIS_STATUS> Media() const { return MediaIndications(machine); }

    TestMachine machine;
};

}  // namespace hvxwnds::testing
