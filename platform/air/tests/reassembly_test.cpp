// Fragments joined again: what Fragment() cut comes back byte for byte, per transmitter, and
// anything out of order loses its MSDU alone.
#include "air/reassembly.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "air/data_frames.h"
#include "air/fragmentation.h"

namespace hvw::air {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr MacAddress kBssid{{0x02, 0xA0, 0, 0, 0, 0x01}};

MacAddress Station(std::uint8_t n) {
    return MacAddress{{0x02, 0x48, 0x56, 0, 0, n}};
}

// An MSDU from `from` with a body of `bytes`, numbered `sequence` as the medium would number it.
Bytes Msdu(MacAddress from, std::size_t bytes, std::uint16_t sequence) {
    // BuildDataFrame puts 8 bytes of LLC header before the payload, so the frame body comes to
    // `bytes` in all. `bytes` must be at least 8, or the unsigned subtraction wraps.
    Bytes payload(bytes - 8);
    for (std::size_t k = 0; k < payload.size(); ++k) {
        // Neighbouring bytes differ and the sequence shifts the pattern, so swapped pieces or
        // mixed MSDUs show up: sequence 1 starts 1, 12, 23.
        payload[k] = static_cast<std::uint8_t>(k * 11 + sequence);
    }
    Bytes frame =
        BuildDataFrame(DataDirection::kToDistribution, kBssid, {kBssid, from, 0x0800, payload});
    // The sequence number fills the upper 12 bits of the field, stored low byte first, and leaves
    // the low four for the fragment number: 0x123 becomes 0x30, 0x12.
    frame[kSequenceControlOffset] = static_cast<std::uint8_t>(sequence << 4);
    frame[kSequenceControlOffset + 1] = static_cast<std::uint8_t>(sequence >> 4);
    return frame;
}

// Cuts an MSDU into fragments and gives each the sequence number of the whole, so that they can be
// recognised as belonging together.
std::vector<Bytes> Pieces(const Bytes& msdu, std::size_t max_body) {
    std::vector<Bytes> pieces = Fragment(msdu, max_body);
    for (Bytes& piece : pieces) {
        // Or-ing keeps the fragment number in the low four bits: fragment 2 of MSDU 7 becomes
        // 0x72.
        piece[kSequenceControlOffset] |= msdu[kSequenceControlOffset];
        piece[kSequenceControlOffset + 1] = msdu[kSequenceControlOffset + 1];
    }
    return pieces;
}

std::optional<Bytes> Add(Reassembly& reassembly, const Bytes& fragment) {
    const std::optional<FrameView> view = ParseFrame(fragment);
    EXPECT_TRUE(view);
    EXPECT_TRUE(IsFragment(view->header));
    return reassembly.Add(*view, fragment);
}

TEST(Reassembly, GivesBackWhatWasCutPerTransmitter) {
    const Bytes a = Msdu(Station(1), 1000, 7);
    const Bytes b = Msdu(Station(2), 500, 7);
    const std::vector<Bytes> from_a = Pieces(a, 300);
    const std::vector<Bytes> from_b = Pieces(b, 200);
    // 1000 bytes cut at 300 give 300, 300, 300 and 100; 500 cut at 200 give 200, 200 and 100.
    ASSERT_EQ(from_a.size(), 4u);
    ASSERT_EQ(from_b.size(), 3u);
    Reassembly reassembly;
    std::vector<Bytes> whole;
    for (std::size_t k = 0; k < from_a.size(); ++k) {
        // Feeds the two stations' pieces in turn. Both MSDUs have sequence number 7, so only the
        // transmitter address keeps them apart. The shorter one, b, completes first.
        for (const std::vector<Bytes>* pieces : {&from_a, &from_b}) {
            if (k < pieces->size()) {
                if (std::optional<Bytes> done = Add(reassembly, (*pieces)[k])) {
                    whole.push_back(*done);
                }
            }
        }
    }
    EXPECT_EQ(whole, (std::vector<Bytes>{b, a}));
}

// Each case feeds fragments (MSDU, fragment index) of two MSDUs from one station; only the
// MSDUs listed come out whole. A gap loses the MSDU; strays and repeats are passed over.
TEST(Reassembly, AnythingOutOfTurnLosesItsMsduAlone) {
    const std::vector<Bytes> msdus = {Msdu(Station(1), 900, 1), Msdu(Station(1), 900, 2)};
    const std::vector<std::vector<Bytes>> pieces = {Pieces(msdus[0], 300), Pieces(msdus[1], 300)};
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::size_t>> fed;
        std::vector<std::size_t> whole;
    };
    // In "the next MSDU starts first", fragment (1, 0) ends the wait for MSDU 0. Its late (0, 2)
    // is then a stray, which must not disturb MSDU 1.
    const Case cases[] = {
        {"in order", {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}, {0, 1}},
        {"a gap", {{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}, {1}},
        {"a repeat", {{0, 0}, {0, 1}, {0, 1}, {0, 2}}, {0}},
        {"no first fragment", {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}, {1}},
        {"the next MSDU starts first", {{0, 0}, {0, 1}, {1, 0}, {0, 2}, {1, 1}, {1, 2}}, {1}},
        {"a late piece of the last",
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {0, 2}, {1, 1}, {1, 2}},
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reassembly reassembly;
        std::vector<Bytes> whole;
        for (const auto& [msdu, index] : c.fed) {
            if (std::optional<Bytes> done = Add(reassembly, pieces[msdu][index])) {
                whole.push_back(*done);
            }
        }
        std::vector<Bytes> expected;
        for (const std::size_t msdu : c.whole) {
            expected.push_back(msdus[msdu]);
        }
        EXPECT_EQ(whole, expected);
    }
}

TEST(Reassembly, RefusesMoreThanTheLargestMsdu) {
    Reassembly reassembly;
    std::optional<Bytes> done;
    // 2400 bytes go over the limit of 2304 although each piece of 600 is fine by itself, so the
    // last piece must not yield a frame.
    for (const Bytes& piece : Pieces(Msdu(Station(1), 2400, 3), 600)) {
        done = Add(reassembly, piece);
    }
    EXPECT_FALSE(done);
    // Exactly the limit is accepted: three pieces of 600 and one of 504. Using the same object
    // also shows that the refused MSDU leaves nothing behind that blocks the next.
    const Bytes largest = Msdu(Station(1), 2304, 4);
    for (const Bytes& piece : Pieces(largest, 600)) {
        done = Add(reassembly, piece);
    }
    EXPECT_EQ(done, largest);
}

}  // namespace
}  // namespace hvw::air
