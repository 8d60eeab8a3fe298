// Stations joining an access point over the air, end to end: the frames, their ACKs and the
// retries a lossy channel forces, on the virtual timeline.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "air/access_point.h"
#include "air_test_radio.h"
#include "scripted_station.h"
#include "timeline.h"

namespace hvw::air {
namespace {

using testing::AirLog;
using testing::AirRecord;
using testing::FrameName;
using testing::ScriptedStation;

constexpr MacAddress kBssid{{0x02, 0xA0, 0, 0, 0, 0x01}};

// Gives each small number its own locally administered unicast address: in the first octet 0x02
// the local bit is set and the group bit clear. Station(2) is 02:48:56:00:00:02.
MacAddress Station(std::uint8_t n) {
    return MacAddress{{0x02, 0x48, 0x56, 0, 0, n}};
}

AccessPointConfig Lab() {
    AccessPointConfig config;
    config.bssid = kBssid;
    config.ssid = "lab";
    config.channel = 6;
    return config;
}

// Leaves the join exchange in its order on the air, so that tests can compare it with a fixed list
// however many beacons fall in between. The look back goes to the full log and not to out, where a
// dropped beacon would no longer be found: probe response, ack, beacon, authentication becomes
// probe response, ack, authentication.
std::vector<AirRecord> WithoutBeacons(const AirLog& log) {
    std::vector<AirRecord> out;
    for (std::size_t i = 0; i < log.frames.size(); ++i) {
        const auto name = FrameName(log.frames[i].bytes);
        const bool beacon = name == "beacon";
        // An ACK can only follow the frame just before it.
        const bool beacon_ack =
            name == "ack" && i > 0 && FrameName(log.frames[i - 1].bytes) == "beacon";
        if (!beacon && !beacon_ack) {
            out.push_back(log.frames[i]);
        }
    }
    return out;
}

TEST(StationJoinTest, ProbesAuthenticatesAndAssociatesWithEveryUnicastFrameAcknowledged) {
    sim::Scheduler clock;
    Medium medium(clock);
    AirLog log;
    medium.AddObserver(log);
    AccessPoint ap(medium, Lab());
    ScriptedStation station(medium, Station(1), 6, "lab");
    // The station has not been started during this first stretch; the join begins at Start and
    // proceeds as the second Advance runs the clock.
    clock.Advance(5'000);
    station.Start();
    clock.Advance(200'000);
    std::cout << testing::Timeline(log);

    ASSERT_EQ(station.CurrentState(), ScriptedStation::State::kAssociated);
    EXPECT_EQ(station.Bssid(), kBssid);
    EXPECT_EQ(station.AssociationId(), 1);
    EXPECT_EQ(ap.Stations().at(Station(1)).state, StationState::kAssociated);

    const std::vector<AirRecord> exchange = WithoutBeacons(log);
    // Eleven frames: the probe request, which draws no ACK, and then five frames with one ACK
    // each, 1 + 5 * 2.
    const std::vector<std::string> expected = {
        "probe request", "probe response",       "ack", "authentication",
        "ack",           "authentication",       "ack", "association request",
        "ack",           "association response", "ack"};
    // Has to stop the test on a mismatch, since the loop indexes expected by positions in
    // exchange.
    ASSERT_EQ(exchange.size(), expected.size());
    for (std::size_t i = 0; i < exchange.size(); ++i) {
        EXPECT_EQ(FrameName(exchange[i].bytes), expected[i]) << "frame " << i;
        EXPECT_FALSE(testing::IsRetry(exchange[i]));
        if (expected[i] == "ack") {
            // From the addressee, SIFS after the frame, to its sender.
            const AirRecord& acked = exchange[i - 1];
            // Reading exchange[i - 1] is in range because the first expected name is not an ACK.
            // An ACK carries no sender address, so its address1 is matched with address2 of the
            // frame it answers.
            EXPECT_EQ(exchange[i].start, acked.end + timing::kSifs);
            EXPECT_EQ(ParseFrame(exchange[i].bytes)->header.address1,
                      ParseFrame(acked.bytes)->header.address2);
        } else if (i > 0) {
            // A lower bound and not an equality: a new frame may wait longer than DIFS, and a
            // beacon taken out of the list may have lain in between.
            EXPECT_GE(exchange[i].start, exchange[i - 1].end + timing::kDifs);
        }
    }
    EXPECT_EQ(medium.Counters().retries, 0u);
}

TEST(StationJoinTest, TwoStationsOnALossyChannelJoinThroughRetries) {
    sim::Scheduler clock;
    Medium medium(clock, {7, 7});
    AirLog log;
    medium.AddObserver(log);
    AccessPoint ap(medium, Lab());
    ScriptedStation first(medium, Station(1), 6, "lab");
    ScriptedStation second(medium, Station(2), 6, "lab");
    // The faults are set before either Start, so the joins run under them from their first frame.
    medium.Knobs(first.Radio()).loss = 0.3;
    medium.Knobs(second.Radio()).corruption = 0.3;
    medium.Knobs(ap.Radio()).loss = 0.2;
    first.Start();
    second.Start();
    // Ten times the span given to the join on the clean channel, to leave room for the repeated
    // attempts.
    clock.Advance(2'000'000);
    std::cout << testing::Timeline(log);

    ASSERT_EQ(first.CurrentState(), ScriptedStation::State::kAssociated);
    ASSERT_EQ(second.CurrentState(), ScriptedStation::State::kAssociated);
    EXPECT_NE(first.AssociationId(), second.AssociationId());
    EXPECT_EQ(ap.Stations().size(), 2u);
    // Without these two checks a run in which nothing went wrong would pass and prove nothing
    // about retries.
    EXPECT_GT(medium.Counters().retries, 0u);
    EXPECT_GT(medium.Counters().lost + medium.Counters().corrupted, 0u);

    // Every retry repeats an earlier attempt of the same sender with the same sequence number.
    std::size_t retries = 0;
    for (std::size_t i = 0; i < log.frames.size(); ++i) {
        if (!testing::IsRetry(log.frames[i])) {
            continue;
        }
        ++retries;
        const auto retry = ParseFrame(log.frames[i].bytes)->header;
        bool original = false;
        for (std::size_t j = 0; j < i; ++j) {
            const auto earlier = ParseFrame(log.frames[j].bytes)->header;
            // The match must itself be a first attempt: for a frame sent three times, the third
            // finds the first and not the second. The subtype is compared as well, so an equal
            // sequence number on another kind of frame does not count.
            original |= log.frames[j].transmitter == log.frames[i].transmitter &&
                        earlier.sequence_control == retry.sequence_control &&
                        earlier.control.subtype == retry.control.subtype &&
                        !testing::IsRetry(log.frames[j]);
        }
        EXPECT_TRUE(original) << "frame " << i;
    }
    // Ties the retry bits seen on the air to the medium's own count, so a retry missing from
    // either one shows.
    EXPECT_EQ(retries, medium.Counters().retries);
}

}  // namespace
}  // namespace hvw::air
