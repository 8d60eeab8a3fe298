/*
 * Tests the plain conversions between bytes and text, both with the sixteen-character key alphabet
 * and with hexadecimal digits. Every byte becomes two characters, high nibble first, and writers
 * end the text with a zero inside the given span. The tests concentrate on the edges: what fits,
 * where reading stops and how foreign characters are read. Filler values around the expected
 * output reveal any write that goes too far.
 */
#include "hvxwnds/key_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "test_bytes.h"

namespace hvxwnds {
namespace {

using testutil::Bytes;
using testutil::RandomBytes;

TEST(KeyTextTest, AlphabetHasSixteenDistinctPrintableCharacters) {
    auto sorted = KeyTextAlphabet;
    // Sorting puts equal characters side by side, so finding no adjacent pair proves that all
    // sixteen differ. A duplicate would make two nibbles indistinguishable when read back.
    std::ranges::sort(sorted);
    EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end());
    for (const char c : KeyTextAlphabet) {
        EXPECT_TRUE(std::isgraph(static_cast<unsigned char>(c))) << c;
    }
}

TEST(KeyTextTest, EveryByteValueRoundTrips) {
    Bytes all(256);
    for (std::size_t k = 0; k < all.size(); ++k) {
        all[k] = static_cast<std::uint8_t>(k);
    }
    std::string text(2 * all.size() + 1, '?');
    ASSERT_EQ(BytesToKeyText(all, text), 512u);
    EXPECT_EQ(text[512], '\0');
    // The first character is the high nibble of 0x00 and the last is the low nibble of 0xFF, which
    // pins the direction of the alphabet as well as the round trip.
    EXPECT_EQ(text[0], KeyTextAlphabet[0]);
    EXPECT_EQ(text[511], KeyTextAlphabet[15]);

    Bytes back(256);
    EXPECT_EQ(KeyTextToBytes(text, back), 256u);
    EXPECT_EQ(back, all);
}

TEST(KeyTextTest, WritesOnlyWhatFitsWithItsTerminator) {
    const auto bytes = RandomBytes(56, 1);
    const struct {
        std::size_t capacity;
        std::size_t characters;
    } cases[] = {{110, 108}, {109, 108}, {11, 10}, {2, 0}, {1, 0}};
    for (const auto& c : cases) {
        // The four extra characters lie outside the span passed in and must survive.
        std::string text(c.capacity + 4, '#');
        EXPECT_EQ(BytesToKeyText(bytes, std::span(text).first(c.capacity)), c.characters);
        EXPECT_EQ(text[c.characters], '\0') << "capacity " << c.capacity;
        EXPECT_EQ(text.substr(c.capacity), "####") << "capacity " << c.capacity;
    }
}

TEST(KeyTextTest, EmptyTextBufferIsLeftAlone) {
    const auto bytes = RandomBytes(4, 2);
    EXPECT_EQ(BytesToKeyText(bytes, std::span<char>()), 0u);
    EXPECT_EQ(BytesToHexText(bytes, std::span<char>()), 0u);
}

TEST(KeyTextTest, ReadingStopsAtTheEndAZeroOrAMissingSecondCharacter) {
    const std::string seven(7, KeyTextAlphabet[3]);
    // Seven characters form three pairs and a leftover, so bytes[3] must keep its 0xEE filler.
    Bytes bytes(10, 0xEE);
    EXPECT_EQ(KeyTextToBytes(seven, bytes), 3u);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0xEE);

    const std::string withZero = std::string(4, KeyTextAlphabet[1]) + '\0' + "HHHH";
    EXPECT_EQ(KeyTextToBytes(withZero, bytes), 2u);

    const std::string zeroSecond = std::string(2, KeyTextAlphabet[1]) + KeyTextAlphabet[1] + '\0';
    EXPECT_EQ(KeyTextToBytes(zeroSecond, bytes), 1u);

    // Forty characters would give twenty bytes, but the output span ends the reading after four.
    const std::string longText(40, KeyTextAlphabet[5]);
    EXPECT_EQ(KeyTextToBytes(longText, std::span(bytes).first(4)), 4u);
}

TEST(KeyTextTest, CharactersOutsideTheAlphabetCountAsZero) {
    // The foreign character loses only its own nibble: '!' with 7 reads as 0x07, and 7 with 'a' as
    // 0x70.
    const std::string text = std::string{'!', KeyTextAlphabet[7], KeyTextAlphabet[7], 'a'};
    Bytes bytes(2);
    ASSERT_EQ(KeyTextToBytes(text, bytes), 2u);
    EXPECT_EQ(bytes, (Bytes{0x07, 0x70}));
}

TEST(HexTextTest, ReadsEitherCaseAndCountsOtherCharactersAsZero) {
    Bytes bytes(4, 0xEE);
    EXPECT_EQ(HexTextToBytes("0a1B", bytes), 2u);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0x1B);
    EXPECT_EQ(HexTextToBytes("zq", bytes), 1u);
    EXPECT_EQ(bytes[0], 0x00);
    // The lone '9' has no partner and is dropped, so the count is 1.
    EXPECT_EQ(HexTextToBytes("fF9", bytes), 1u);
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST(HexTextTest, WritesUpperCaseDigits) {
    const Bytes bytes{0x00, 0xAB, 0x5F, 0xC0};
    // Nine places are exactly eight digits and the terminator.
    std::string text(9, '#');
    EXPECT_EQ(BytesToHexText(bytes, text), 8u);
    EXPECT_EQ(text, std::string("00AB5FC0") + '\0');
}

}  // namespace
}  // namespace hvxwnds
