/*
 * Checks Crc32Update against zlib's CRC-32: the table entry by entry, the result over many lengths
 * and offsets, and a buffer fed in two pieces. The fixture fills a fresh block before each test,
 * and the calls take their table from it. Crc32Update returns the running value, so the tests pass
 * 0xFFFFFFFF in and invert what comes out.
 */
#include "hvxwnds/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <span>

#include "test_bytes.h"

namespace hvxwnds {
namespace {

using testutil::AsBytes;
using testutil::RandomBytes;

class Crc32Test : public ::testing::Test {
  protected:
    void SetUp() override { InitWepKeyCache(block_); }
    WepKeyCache block_;
};

TEST_F(Crc32Test, CheckValueOfTheDigits) {
    EXPECT_EQ(~Crc32Update(block_, 0xFFFFFFFF, AsBytes("123456789")), 0xCBF43926u);
}

TEST_F(Crc32Test, TableIsZlibs) {
    const z_crc_t* zlibTable = get_crc_table();
    for (std::size_t k = 0; k < block_.crcTable.size(); ++k) {
        ASSERT_EQ(block_.crcTable[k], zlibTable[k]) << "entry " << k;
    }
}

// zlib complements on entry and exit; our callers do it themselves.
TEST_F(Crc32Test, MatchesZlibAtEveryAlignmentAndLength) {
    // The longest piece at the highest offset ends at byte 7 + 4099 = 4106, inside the 4200, so
    // subspan stays in range.
    const auto data = RandomBytes(4200, 7);
    for (const std::size_t length : {0, 1, 3, 7, 8, 9, 15, 16, 63, 64, 65, 100, 1500, 4099}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            const auto piece = std::span(data).subspan(offset, length);
            const auto expected = crc32(0, piece.data(), static_cast<uInt>(piece.size()));
            EXPECT_EQ(~Crc32Update(block_, 0xFFFFFFFF, piece), expected)
                << "length " << length << " offset " << offset;
        }
    }
}

TEST_F(Crc32Test, UpdatesChainAcrossPieces) {
    const auto data = RandomBytes(1000, 11);
    const auto expected = crc32(0, data.data(), static_cast<uInt>(data.size()));
    for (const std::size_t split : {1, 5, 8, 333, 999}) {
        std::uint32_t crc = 0xFFFFFFFF;
        // The raw value goes straight into the second call; inverting it in between would break
        // the chain.
        crc = Crc32Update(block_, crc, std::span(data).first(split));
        crc = Crc32Update(block_, crc, std::span(data).subspan(split));
        EXPECT_EQ(~crc, expected) << "split " << split;
    }
}

}  // namespace
}  // namespace hvxwnds
