/*
 * Checks two conversions from text that return an empty optional when the text has no usable
 * value. They differ in strictness: integers are read as far as the digits go, while a network
 * address must be well formed to its end.
 */
#include "ndis/text_conversion.h"

#include <gtest/gtest.h>

namespace hvw::ndis {
namespace {

struct IntegerCase {
    const char* text;
    unsigned base;
    std::optional<ULONG> value;
};

TEST(IntegerFromText, ConvertsLikeNdis) {
    // Digits end at the first character outside the base, so "0x300" in base 10 gives 0. A minus
    // wraps, but 4294967296, one past 32 bits, is refused.
    const IntegerCase cases[] = {
        {"11", 10, 11},
        {"  42", 10, 42},
        {"+7", 10, 7},
        {"-1", 10, 0xFFFFFFFF},
        {"12abc", 10, 12},
        {"1F", 16, 0x1F},
        {"0x300", 16, 0x300},
        {"0X3e0", 16, 0x3E0},
        {"0x", 16, 0},
        {"0x300", 10, 0},
        {"FFFFFFFF", 16, 0xFFFFFFFF},
        {"4294967295", 10, 0xFFFFFFFF},
        {"4294967296", 10, std::nullopt},
        {"100000000", 16, std::nullopt},
        {"", 10, std::nullopt},
        {"   ", 10, std::nullopt},
        {"abc", 10, std::nullopt},
        {"-", 10, std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(IntegerFromText(c.text, c.base), c.value)
            << '"' << c.text << "\" base " << c.base;
    }
}

TEST(NetworkAddressFromText, TakesHexPairsWithOptionalSeparators) {
    using Bytes = std::vector<UCHAR>;
    EXPECT_EQ(NetworkAddressFromText("0248562410FF"), (Bytes{0x02, 0x48, 0x56, 0x24, 0x10, 0xFF}));
    EXPECT_EQ(NetworkAddressFromText("02-48-56-24-10-ff"),
              (Bytes{0x02, 0x48, 0x56, 0x24, 0x10, 0xFF}));
    EXPECT_EQ(NetworkAddressFromText("0248"), (Bytes{0x02, 0x48}));
    // An odd digit count, a separator inside a pair and a space are each refused.
    EXPECT_EQ(NetworkAddressFromText("024"), std::nullopt);
    EXPECT_EQ(NetworkAddressFromText("0-248"), std::nullopt);
    EXPECT_EQ(NetworkAddressFromText("02 48"), std::nullopt);
    EXPECT_EQ(NetworkAddressFromText(""), std::nullopt);
}

}  // namespace
}  // namespace hvw::ndis
