/*
 * Checks the byte form of information elements: an id byte, a length byte, then that many bytes of
 * value. One test pins the writer's output and reads it back; the others feed hand-made bytes to
 * ParseElements, which returns an empty optional when a bound or the layout is broken.
 */
#include "air/elements.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace hvw::air {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ElementsTest, WritesEveryElementInStandardOrderAndReadsItBack) {
    Elements elements;
    elements.ssid = "lab";
    elements.rates = {0x82, 0x84, 0x0B, 0x16};
    elements.channel = 6;
    elements.tim = TrafficIndicationMap{0, 1, 0, {0}};
    // Two-byte values go out low byte first: 0x0102 ends up as 6, 2, 0x02, 0x01.
    elements.atim_window = 0x0102;
    elements.challenge = Bytes{9, 8, 7};
    Bytes out;
    AppendElements(elements, out);
    const Bytes expected = {0, 3, 'l', 'a', 'b', 1, 4, 0x82, 0x84, 0x0B, 0x16, 3, 1, 6, 5,
                            4, 0, 1,   0,   0,   6, 2, 0x02, 0x01, 16,   3,    9, 8, 7};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(ParseElements(out), elements);
}

TEST(ElementsTest, SkipsUnknownElementsAndKeepsTheFirstOfARepeat) {
    // Id 221 is stepped over by its length of 2, so parsing resumes at SSID 'a'; the later 'b'
    // must not replace it.
    const Bytes bytes = {221, 2, 0xAA, 0xBB, 0, 1, 'a', 0, 1, 'b', 3, 1, 11};
    const auto elements = ParseElements(bytes);
    ASSERT_TRUE(elements);
    EXPECT_EQ(elements->ssid, "a");
    EXPECT_EQ(elements->channel, 11);
    EXPECT_TRUE(elements->rates.empty());
}

TEST(ElementsTest, RefusesElementsThatBreakTheirBoundsOrLayout) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"id without a length", {0}},
        {"length past the end", {0, 4, 'a', 'b'}},
        {"unknown element past the end", {200, 1}},
        {"SSID of 33 bytes",
         [] {
             // All 2 + 33 = 35 bytes are present, so the refusal comes from the 32-byte SSID limit
             // and not from truncation.
             Bytes b = {0, 33};
             b.resize(35, 'x');
             return b;
         }()},
        {"no rates", {1, 0}},
        {"nine rates", {1, 9, 2, 4, 11, 22, 2, 4, 11, 22, 2}},
        {"DS set of two bytes", {3, 2, 1, 1}},
        {"TIM of three bytes", {5, 3, 0, 1, 0}},
        {"IBSS set of one byte", {6, 1, 0}},
        {"empty challenge", {16, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseElements(c.bytes)) << c.what;
    }
}

TEST(ElementsTest, AcceptsTheLimitsOfEachLength) {
    Bytes bytes = {0, 32};
    bytes.resize(34, 's');
    bytes.insert(bytes.end(), {1, 8, 2, 4, 11, 22, 12, 18, 24, 36});
    bytes.insert(bytes.end(), {0, 0});  // repeat ignored, even empty
    const auto elements = ParseElements(bytes);
    ASSERT_TRUE(elements);
    EXPECT_EQ(elements->ssid->size(), 32u);
    EXPECT_EQ(elements->rates.size(), 8u);
    // An empty list is valid, unlike a failed parse.
    EXPECT_TRUE(ParseElements(Bytes{}));
}

}  // namespace
}  // namespace hvw::air
