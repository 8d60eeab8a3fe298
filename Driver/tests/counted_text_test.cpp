/*
 * Checks the helpers that copy counted strings, 8-bit or UTF-16, into a bounded buffer and measure
 * wide text. Lengths and capacities are in bytes, and a terminator is written only when there is
 * room for it. Each copy goes into a buffer prefilled with 0xEE, so a byte that was wrongly
 * written or left alone shows up.
 */
#include <gtest/gtest.h>

#include "hvxwnds/parameters.h"

namespace hvxwnds {
namespace {

struct Destination {
    // Four guard bytes follow the capacity, so even a capacity of 0 has a byte to inspect. text
    // points into this vector, so a copied Destination would still refer to the original's bytes.
    explicit Destination(USHORT capacity) : bytes(capacity + 4, 0xEE) {
        text = {0, capacity, bytes.data()};
    }
    std::string Narrow() const { return std::string(bytes.begin(), bytes.begin() + text.length); }
    std::vector<UCHAR> bytes;
    CountedText text;
};

// The cast lets 8-bit text travel in the wide pointer that NDIS_STRING declares.
NDIS_STRING Source(const void* bytes, USHORT length, USHORT maximum) {
    return {length, maximum, static_cast<PCWSTR>(bytes)};
}

TEST(CopyNarrowString, TakesEightBitAndUtf16Sources) {
    const char narrow[] = "Net";
    Destination from_narrow(8);
    CopyNarrowString(from_narrow.text, Source(narrow, 3, 4));
    EXPECT_EQ(from_narrow.Narrow(), "Net");
    EXPECT_EQ(from_narrow.bytes[3], 0);

    const char16_t wide[] = u"Net";
    Destination from_wide(8);
    // Three UTF-16 units are 6 bytes, and the array with its terminator is 8.
    CopyNarrowString(from_wide.text, Source(wide, 6, 8));
    EXPECT_EQ(from_wide.Narrow(), "Net");
    EXPECT_EQ(from_wide.bytes[3], 0);
}

TEST(CopyNarrowString, StopsAtTheCapacityWithoutATerminator) {
    const char narrow[] = "Network";
    Destination destination(4);
    CopyNarrowString(destination.text, Source(narrow, 7, 8));
    EXPECT_EQ(destination.Narrow(), "Netw");
    EXPECT_EQ(destination.bytes[4], 0xEE) << "nothing past the capacity";
}

TEST(CopyNarrowString, ShortAndEmptySources) {
    const char one[] = "A";
    Destination single(4);
    CopyNarrowString(single.text, Source(one, 1, 2));
    EXPECT_EQ(single.Narrow(), "A");

    Destination empty(4);
    CopyNarrowString(empty.text, Source(one, 0, 2));
    EXPECT_EQ(empty.text.length, 0);
    EXPECT_EQ(empty.bytes[0], 0);

    Destination no_buffer(4);
    // A null buffer counts as empty even though the length says 6.
    CopyNarrowString(no_buffer.text, Source(nullptr, 6, 8));
    EXPECT_EQ(no_buffer.text.length, 0);

    Destination no_room(0);
    CopyNarrowString(no_room.text, Source(one, 1, 2));
    EXPECT_EQ(no_room.text.length, 0);
    EXPECT_EQ(no_room.bytes[0], 0xEE);
}

// A length beyond the source's buffer reads only the buffer.
TEST(CopyNarrowString, NeverReadsPastTheSourceBuffer) {
    const char narrow[4] = {'a', 'b', 'c', 'd'};
    Destination destination(64);
    CopyNarrowString(destination.text, Source(narrow, 60, 4));
    EXPECT_EQ(destination.Narrow(), "abcd");
}

TEST(CopyWideString, WidensAndCopies) {
    const char narrow[] = "Hi";
    Destination from_narrow(8);
    CopyWideString(from_narrow.text, Source(narrow, 2, 3));
    EXPECT_EQ(from_narrow.text.length, 4);
    EXPECT_EQ(from_narrow.bytes,
              (std::vector<UCHAR>{'H', 0, 'i', 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

    const char16_t wide[] = u"\u00e9t\u00e9";
    // Exactly three units fit. The first, 0x00E9, is stored low byte first.
    Destination from_wide(6);
    CopyWideString(from_wide.text, Source(wide, 6, 8));
    EXPECT_EQ(from_wide.text.length, 6);
    EXPECT_EQ(from_wide.bytes[0], 0xE9);
    EXPECT_EQ(from_wide.bytes[6], 0xEE) << "no room for the terminator";
}

TEST(WideStringLength, CountsUpToTheZero) {
    EXPECT_EQ(WideStringLength(u"abc"), 3u);
    EXPECT_EQ(WideStringLength(u""), 0u);
}

}  // namespace
}  // namespace hvxwnds
