/*
 * Drives the simulated radio medium with recording radios on a virtual clock and checks what went
 * on the air, who received it and what the sender was told. A test typically queues frames with
 * Transmit, lets them play out by advancing the clock, then compares the log of transmissions, the
 * frames and reports kept by the radios, and the medium's counters. Radio ids double as indexes
 * into the radio vector, so radios are attached in the order they are stored. The later tests load
 * one channel from ten radios and check collisions, spacing and repeatability over several seeds.
 */
#include "air/medium.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "air/frames.h"
#include "air_test_radio.h"

namespace hvw::air {
namespace {

using testing::AirLog;
using testing::AirRecord;
using testing::RecordingRadio;
using Bytes = std::vector<std::uint8_t>;

// The leading 0x02 marks a locally administered unicast address, so a frame sent to it is not
// taken for a group frame.
MacAddress Address(std::uint8_t last) {
    return MacAddress{{0x02, 0, 0, 0, 0, last}};
}

// Builds the frame without its FCS: a 24-byte header and the body. The default body gives 124
// bytes here and 128 on the air, once the medium has added the 4 FCS bytes.
Bytes Data(MacAddress to, MacAddress from, std::size_t body = 100) {
    MacHeader header;
    header.control = {FrameType::kData, subtype::kData, 0};
    header.address1 = to;
    header.address2 = from;
    header.address3 = from;
    return BuildFrame(header, Bytes(body, 0x42));
}

bool Retry(const AirRecord& frame) {
    return (frame.bytes[kFlagsOffset] & fc_flag::kRetry) != 0;
}
// Compares the whole first frame control byte: subtype 13 in the high four bits and type 1 in bits
// 2 and 3 give 0xD0 | 0x04 = 0xD4.
bool IsAck(const AirRecord& frame) {
    return frame.bytes[0] == 0xD4;
}
// Reads a 16-bit header field, low byte first: 0x34, 0x12 gives 0x1234. The caller must make sure
// that both bytes exist.
std::uint16_t Word(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

class MediumTest : public ::testing::Test {
  protected:
    explicit MediumTest(std::uint64_t seed = 1) : medium_(clock_, {seed, 7}) {
        medium_.AddObserver(log_);
    }

    RadioId Add(std::uint8_t last, Channel channel = 1) {
        // The medium is handed a reference to the radio, so each one is allocated on its own: when
        // the vector grows, the pointers move and the radios stay put.
        radios_.push_back(std::make_unique<RecordingRadio>(clock_));
        return medium_.Attach(Address(last), channel, *radios_.back());
    }
    // Relies on ids being handed out as 0, 1, 2 in order of attachment, which matches the push
    // order in Add.
    RecordingRadio& Radio(RadioId id) { return *radios_[id]; }

    // Must stay ahead of medium_, which is constructed from it; members are initialised in order
    // of declaration.
    sim::Scheduler clock_;
    Medium medium_;
    AirLog log_;
    std::vector<std::unique_ptr<RecordingRadio>> radios_;
};

TEST(AirtimeTest, PreambleAndHeaderThenTheBitsAtTheRate) {
    // The bits are rounded up to a whole microsecond: 1500 bytes at 11 Mbit/s are 12000 / 11 =
    // 1090.9, so 1091, on top of 192 for the long preamble and header.
    const struct {
        std::size_t bytes;
        Rate rate;
        Preamble preamble;
        sim::Microseconds airtime;
    } cases[] = {
        {14, Rate::k1Mbps, Preamble::kLong, 192 + 112},
        {14, Rate::k1Mbps, Preamble::kShort, 192 + 112},  // no short preamble at 1 Mbit/s
        {14, Rate::k2Mbps, Preamble::kShort, 96 + 56},
        {100, Rate::k5_5Mbps, Preamble::kLong, 192 + 146},  // 800 bits / 5.5, rounded up
        {100, Rate::k11Mbps, Preamble::kShort, 96 + 73},
        {1500, Rate::k11Mbps, Preamble::kLong, 192 + 1091},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Airtime(c.bytes, c.rate, c.preamble), c.airtime)
            << c.bytes << " bytes at " << int(c.rate);
    }
    EXPECT_EQ(AckRate(Rate::k11Mbps), Rate::k2Mbps);
    EXPECT_EQ(AckRate(Rate::k1Mbps), Rate::k1Mbps);
}

TEST_F(MediumTest, UnicastIsAcknowledgedAfterSifsByTheAddressee) {
    const RadioId a = Add(1);
    const RadioId b = Add(2);
    const RadioId c = Add(3);
    medium_.Transmit(a, Data(Address(2), Address(1)), {Rate::k11Mbps, Preamble::kShort, 77});
    clock_.Advance(10'000);

    ASSERT_EQ(log_.frames.size(), 2u);
    const AirRecord& data = log_.frames[0];
    const AirRecord& ack = log_.frames[1];
    // The frame is queued before the clock moves, so it starts at DIFS plus the random backoff.
    // Taking DIFS off must leave a whole number of slots within the first window.
    const sim::Microseconds backoff = data.start - timing::kDifs;
    EXPECT_EQ(backoff % timing::kSlot, 0u);
    EXPECT_LE(backoff / timing::kSlot, timing::kContentionWindowMin);
    EXPECT_EQ(data.end - data.start, Airtime(24 + 100 + 4, Rate::k11Mbps, Preamble::kShort));
    // The duration field covers what follows the frame: SIFS and a 14-byte ACK at 2 Mbit/s, which
    // takes 96 for the short preamble and 112 / 2 = 56 for the bits.
    EXPECT_EQ(Word(data.bytes, kDurationOffset), timing::kSifs + 96 + 56);
    EXPECT_EQ(ack.transmitter, b);
    EXPECT_EQ(ack.start, data.end + timing::kSifs);
    EXPECT_EQ(ack.end - ack.start, 96u + 56u);
    EXPECT_EQ(ack.rate, Rate::k2Mbps);
    // The log keeps the FCS and BuildAck does not produce one, so the last 4 bytes are cut off
    // before comparing.
    EXPECT_EQ(Bytes(ack.bytes.begin(), ack.bytes.end() - 4), BuildAck(Address(1)));

    ASSERT_EQ(Radio(b).heard.size(), 1u);
    EXPECT_EQ(Radio(b).heard[0].end, data.end);
    EXPECT_EQ(Radio(b).heard[0].rate, Rate::k11Mbps);
    EXPECT_EQ(Radio(b).heard[0].bytes.size(), 124u);
    EXPECT_TRUE(Radio(c).heard.empty());  // not addressed to it, and ACKs stay in the MAC
    EXPECT_TRUE(Radio(a).heard.empty());
    ASSERT_EQ(Radio(a).reports.size(), 1u);
    EXPECT_EQ(Radio(a).reports[0].tag, 77u);
    EXPECT_EQ(Radio(a).reports[0].outcome, TransmitOutcome::kAcknowledged);
    EXPECT_EQ(Radio(a).reports[0].attempts, 1u);
}

TEST_F(MediumTest, GroupFramesReachEveryRadioOnTheChannelOnceWithoutAck) {
    const RadioId a = Add(1);
    Add(2);
    Add(3);
    const RadioId far = Add(4, 6);
    // Two ways of setting the level at a receiver: radio 2 gets a level of its own, radio 1 one
    // tied to the sender's address. Each must show up in what that radio heard.
    medium_.Knobs(2).signal_dbm = -70;
    medium_.SetSignal(1, Address(1), -33);
    medium_.Transmit(a, Data(MacAddress::Broadcast(), Address(1)));
    clock_.Advance(10'000);
    ASSERT_EQ(log_.frames.size(), 1u);
    EXPECT_EQ(Word(log_.frames[0].bytes, kDurationOffset), 0);
    ASSERT_EQ(Radio(1).heard.size(), 1u);
    ASSERT_EQ(Radio(2).heard.size(), 1u);
    EXPECT_EQ(Radio(1).heard[0].signal_dbm, -33);
    EXPECT_EQ(Radio(2).heard[0].signal_dbm, -70);
    EXPECT_TRUE(Radio(far).heard.empty());
    EXPECT_EQ(Radio(a).reports.at(0).outcome, TransmitOutcome::kSent);

    // The retuned radio hears the next broadcast and not the one sent while it was on channel 6,
    // so its count ends at 1.
    medium_.SetChannel(far, 1);
    medium_.Transmit(a, Data(MacAddress::Broadcast(), Address(1)));
    clock_.Advance(10'000);
    EXPECT_EQ(Radio(far).heard.size(), 1u);
}

TEST_F(MediumTest, MissingAcksAreRetriedWithTheRetryBitUpToTheLimitAndDoublingWindows) {
    const RadioId a = Add(1);
    const RadioId b = Add(2);
    medium_.Knobs(b).loss = 1.0;
    medium_.Transmit(a, Data(Address(2), Address(1)), {Rate::k2Mbps, Preamble::kLong, 5});
    clock_.Advance(1'000'000);

    ASSERT_EQ(log_.frames.size(), 7u);
    // How long the sender waits after a frame's end before it takes the ACK as missing. DIFS and
    // the next backoff are counted from there, not from the end of the frame.
    const sim::Microseconds timeout =
        timing::kSifs + AckAirtime(Rate::k2Mbps, Preamble::kLong) + timing::kSlot;
    std::uint32_t window = timing::kContentionWindowMin;
    for (std::size_t i = 0; i < log_.frames.size(); ++i) {
        const AirRecord& frame = log_.frames[i];
        EXPECT_EQ(Retry(frame), i > 0) << "attempt " << i;
        EXPECT_EQ(Word(frame.bytes, kSequenceControlOffset),
                  Word(log_.frames[0].bytes, kSequenceControlOffset));
        if (i > 0) {
            const sim::Microseconds idle_from = log_.frames[i - 1].end + timeout;
            const sim::Microseconds backoff = frame.start - idle_from - timing::kDifs;
            EXPECT_EQ(backoff % timing::kSlot, 0u);
            EXPECT_LE(backoff / timing::kSlot, window) << "attempt " << i;
        }
        // Updated at the end of the pass, so attempt i is checked against a window doubled i
        // times. For example, 31 grows to 63, then 127, until the maximum holds it.
        window = std::min(window * 2 + 1, timing::kContentionWindowMax);
    }
    ASSERT_EQ(Radio(a).reports.size(), 1u);
    EXPECT_EQ(Radio(a).reports[0].outcome, TransmitOutcome::kRetryLimit);
    EXPECT_EQ(Radio(a).reports[0].attempts, 7u);
    EXPECT_EQ(medium_.Counters().retries, 6u);
    EXPECT_EQ(medium_.Counters().lost, 7u);
}

TEST_F(MediumTest, ARetryAfterALostAckIsAcknowledgedAgainButPassedUpOnce) {
    const RadioId a = Add(1);
    const RadioId b = Add(2);
    medium_.Knobs(a).loss = 1.0;  // a never hears b's ACKs
    medium_.Transmit(a, Data(Address(2), Address(1)));
    medium_.Transmit(a, Data(Address(2), Address(1)));
    clock_.Advance(2'000'000);
    EXPECT_EQ(Radio(b).heard.size(), 2u);  // two frames, not fourteen attempts
    // Both frames go out 7 times and b receives each attempt: 14 ACKs, 2 frames passed up, and 14
    // - 2 = 12 duplicates.
    EXPECT_EQ(medium_.Counters().duplicates, 12u);
    EXPECT_EQ(medium_.Counters().acks, 14u);
    // The two frames were built alike, so only the sequence numbers given by the medium tell a new
    // frame from a repeat.
    EXPECT_NE(Word(Radio(b).heard[0].bytes, kSequenceControlOffset),
              Word(Radio(b).heard[1].bytes, kSequenceControlOffset));
}

TEST_F(MediumTest, ACorruptedFrameFailsItsFcsAndIsNeitherPassedUpNorAcknowledged) {
    const RadioId a = Add(1);
    const RadioId b = Add(2);
    medium_.Knobs(b).corruption = 1.0;
    medium_.Transmit(a, Data(Address(2), Address(1)));
    clock_.Advance(1'000'000);
    EXPECT_TRUE(Radio(b).heard.empty());
    EXPECT_EQ(medium_.Counters().corrupted, 7u);
    EXPECT_EQ(medium_.Counters().acks, 0u);
    EXPECT_EQ(Radio(a).reports.at(0).outcome, TransmitOutcome::kRetryLimit);
}

TEST_F(MediumTest, SwitchedOffRadiosDropTheirQueueAndHearNothing) {
    const RadioId a = Add(1);
    const RadioId b = Add(2);
    medium_.Transmit(a, Data(Address(2), Address(1)));
    medium_.SetEnabled(a, false);
    medium_.Transmit(a, Data(Address(2), Address(1)));
    // Checked before the clock advances: the queued frame is dropped when the radio goes off, the
    // second as soon as it is handed over.
    ASSERT_EQ(Radio(a).reports.size(), 2u);
    EXPECT_EQ(Radio(a).reports[0].outcome, TransmitOutcome::kDropped);
    EXPECT_EQ(Radio(a).reports[1].outcome, TransmitOutcome::kDropped);
    medium_.SetEnabled(a, true);
    medium_.SetEnabled(b, false);
    medium_.Transmit(a, Data(Address(2), Address(1)));
    clock_.Advance(1'000'000);
    EXPECT_EQ(Radio(a).reports.back().outcome, TransmitOutcome::kRetryLimit);
    medium_.Knobs(b).promiscuous = true;
    medium_.SetEnabled(b, true);
    medium_.Transmit(a, Data(Address(9), Address(1)));
    clock_.Advance(1'000'000);
    // No radio has Address(9), so no ACK comes and the frame is sent 7 times. Promiscuous hearing
    // keeps the repeats that normal reception filters out, and does not make b answer for another
    // station.
    EXPECT_EQ(Radio(b).heard.size(), 7u);  // promiscuous: all attempts at another's unicast
    EXPECT_EQ(medium_.Counters().acks, 0u);
}

// Ten radios with frames for each other, all queued at once.
struct BusyChannel {
    explicit BusyChannel(std::uint64_t seed) : medium(clock, {seed, 7}) {
        medium.AddObserver(log);
        for (std::uint8_t i = 1; i <= 10; ++i) {
            radios.push_back(std::make_unique<RecordingRadio>(clock));
            medium.Attach(Address(i), 1, *radios.back());
        }
        for (std::uint8_t round = 0; round < 5; ++round) {
            for (std::uint8_t i = 1; i <= 10; ++i) {
                // The next radio in a ring: 1 sends to 2, and 10 % 10 + 1 brings radio 10 back to
                // 1, so no radio sends to itself.
                const std::uint8_t to = static_cast<std::uint8_t>(i % 10 + 1);
                // Ids start at 0 and addresses at 1, hence i - 1. Rounds 0, 2 and 4 are
                // broadcasts, 1 and 3 unicasts. Bodies run from 50 to 140 bytes, so frames from
                // different radios differ in airtime.
                medium.Transmit(i - 1, Data(round % 2 ? Address(to) : MacAddress::Broadcast(),
                                            Address(i), 40 + 10 * i));
            }
        }
        // Must be long enough for all 50 frames to finish, since the contention test expects five
        // reports from each radio.
        clock.Advance(5'000'000);
    }

    sim::Scheduler clock;
    Medium medium;
    AirLog log;
    std::vector<std::unique_ptr<RecordingRadio>> radios;
};

class MediumContentionTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(MediumContentionTest, OverlapsCollideAndEveryAccessWaitsForDifsOfIdleChannel) {
    const BusyChannel run(GetParam());
    const auto& frames = run.log.frames;
    std::size_t collided = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        bool overlaps = false;
        for (std::size_t j = 0; j < frames.size(); ++j) {
            if (j == i) {
                continue;
            }
            // A frame that starts exactly when another ends does not overlap it.
            overlaps |= frames[j].start < frames[i].end && frames[i].start < frames[j].end;
            // ACKs are left out because they follow after SIFS without contending. Equal starts
            // are left out because two radios whose backoffs end in the same slot both send, which
            // is a collision and not a missed wait.
            if (!IsAck(frames[i]) && frames[j].start != frames[i].start) {
                // The channel was idle for DIFS before every contended access.
                EXPECT_FALSE(frames[j].start < frames[i].start &&
                             frames[j].end + timing::kDifs > frames[i].start)
                    << "frame " << i << " starts " << frames[i].start << ", frame " << j << " ends "
                    << frames[j].end;
            }
        }
        // Counts frames, not incidents: two frames that overlap each other add 2, and the medium's
        // counter must agree.
        collided += overlaps;
    }
    EXPECT_GT(collided, 0u);
    EXPECT_EQ(run.medium.Counters().collisions, collided);
    // Nothing that overlapped was received; everything received was sent alone.
    for (const auto& radio : run.radios) {
        for (const auto& heard : radio->heard) {
            for (const AirRecord& frame : frames) {
                if (frame.start == heard.start) {
                    EXPECT_EQ(frame.end, heard.end);
                } else {
                    EXPECT_FALSE(frame.start < heard.end && heard.start < frame.end);
                }
            }
        }
        EXPECT_EQ(radio->reports.size(), 5u);
    }
}

TEST_P(MediumContentionTest, TheSameSeedRepeatsTheRunExactlyAndAnotherDiffers) {
    const BusyChannel first(GetParam());
    const BusyChannel again(GetParam());
    const BusyChannel other(GetParam() + 100);
    // Start times are kept beside the bytes because a different backoff can leave the order and
    // content of the frames unchanged.
    const auto starts = [](const BusyChannel& run) {
        std::vector<std::pair<sim::Microseconds, std::vector<std::uint8_t>>> out;
        for (const AirRecord& frame : run.log.frames) {
            out.emplace_back(frame.start, frame.bytes);
        }
        return out;
    };
    EXPECT_EQ(starts(first), starts(again));
    EXPECT_NE(starts(first), starts(other));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MediumContentionTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace hvw::air
