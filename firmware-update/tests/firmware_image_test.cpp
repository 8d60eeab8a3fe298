/*
 * Checks the image that holds firmware bytes as address ranges over fixed-size pages. Data goes in
 * through Append, comes out in pieces through Rewind and NextChunk, and is patched in place with
 * Overwrite. Ranges keep the order in which they were appended, and an append joins the latest
 * range only when it starts right where that one ends. The tests pin down these rules together
 * with the limits on pages, ranges and addresses.
 */
#include "romsmith/firmware_image.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "test_support.h"

namespace romsmith {
namespace {

using testing::Pieces;

// Numbers the bytes upward from first, wrapping after 255, so a misplaced byte shows in a
// comparison.
std::vector<BYTE> Counting(std::size_t size, BYTE first = 0) {
    std::vector<BYTE> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Append takes a 16-bit length, so a vector passed here must stay below 65536 bytes.
BOOL AppendAll(CFirmwareImage& image, const std::vector<BYTE>& bytes, DWORD address) {
    return image.Append(bytes.data(), address, static_cast<WORD>(bytes.size()));
}

TEST(FirmwareImage, ConsecutiveAppendsExtendOneRange) {
    CFirmwareImage image;
    ASSERT_TRUE(AppendAll(image, Counting(0x3000), 0x10000));
    // 0x10000 + 0x3000 = 0x13000, exactly the end of the first append, so no second range is
    // opened.
    ASSERT_TRUE(AppendAll(image, Counting(16), 0x13000));
    EXPECT_EQ(image.RangeCount(), 1);
    const auto pieces = Pieces(image);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].first, 0x10000u);
    EXPECT_EQ(pieces[0].second.size(), 0x3010u);
}

TEST(FirmwareImage, RangesReadBackInTheOrderAppended) {
    CFirmwareImage image;
    for (const DWORD address : {0x100u, 0x300u, 0x200u}) {
        // The first byte of each range is the high part of its address (1, 3, 2), which ties the
        // contents to the address after reading.
        ASSERT_TRUE(AppendAll(image, Counting(8, static_cast<BYTE>(address >> 8)), address));
    }
    const auto pieces = Pieces(image);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].first, 0x100u);
    EXPECT_EQ(pieces[1].first, 0x300u);
    EXPECT_EQ(pieces[2].first, 0x200u);
    EXPECT_EQ(pieces[1].second, Counting(8, 3));
}

TEST(FirmwareImage, PiecesNeverCrossTheBoundary) {
    CFirmwareImage image;
    // The 0x20 bytes run from 0xFFF0 to 0x1000F and are cut at 0x10000 into 16 + 16, although the
    // buffer would hold them all.
    ASSERT_TRUE(AppendAll(image, Counting(0x20), 0xFFF0));
    EXPECT_EQ(image.ChunkCount(2042, 0x10000), 2);
    std::vector<BYTE> buffer(2042);
    DWORD start = 0;
    WORD length = 0;
    image.Rewind();
    ASSERT_TRUE(image.NextChunk(buffer.data(), &start, &length, 2042, 0x10000));
    EXPECT_EQ(start, 0xFFF0u);
    EXPECT_EQ(length, 16);
    ASSERT_TRUE(image.NextChunk(buffer.data(), &start, &length, 2042, 0x10000));
    EXPECT_EQ(start, 0x10000u);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(buffer[0], 16);
    // At the end NextChunk also sets the length to 0, so a caller does not keep the length of the
    // previous piece.
    EXPECT_FALSE(image.NextChunk(buffer.data(), &start, &length, 2042, 0x10000));
    EXPECT_EQ(length, 0);
}

TEST(FirmwareImage, ChunkCountMatchesWhatNextChunkYields) {
    CFirmwareImage image;
    ASSERT_TRUE(AppendAll(image, Counting(5000), 0x7F00));
    ASSERT_TRUE(AppendAll(image, Counting(3), 0x20000));
    // This range starts 16 bytes below 0x30000, so a boundary of 0x10000 forces a cut that the
    // piece length alone would not.
    ASSERT_TRUE(AppendAll(image, Counting(700), 0x2FFF0));
    struct Case {
        WORD maxLength;
        DWORD boundary;
    };
    for (const Case c : {Case{16, 0}, Case{2042, 0x10000}, Case{512, 0x100}, Case{1, 0}}) {
        WORD pieces = 0;
        image.Rewind();
        // With null outputs NextChunk only steps forward. Counting this way checks that ChunkCount
        // predicts the same cuts, whatever the length and boundary.
        while (image.NextChunk(nullptr, nullptr, nullptr, c.maxLength, c.boundary)) {
            ++pieces;
        }
        EXPECT_EQ(image.ChunkCount(c.maxLength, c.boundary), pieces)
            << c.maxLength << " / " << c.boundary;
    }
    // A maximum length of zero could never make progress, so the count is 0.
    EXPECT_EQ(image.ChunkCount(0, 0), 0);
}

TEST(FirmwareImage, RangeAcrossPagesReadsBackUnchanged) {
    CFirmwareImage image;
    // One byte more than a page of 2048, so the last byte is alone on the second page.
    const auto bytes = Counting(2049, 7);
    ASSERT_TRUE(AppendAll(image, bytes, 0x4000));
    const auto pieces = Pieces(image);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].second, bytes);
    WORD page = 0;
    DWORD offset = 0;
    // Byte 2048 of the range is page 1, offset 0. Pages are counted from 0, and outputs that are
    // not wanted may be null.
    ASSERT_TRUE(image.Locate(0x4000 + 2048, nullptr, nullptr, &page, &offset, 0));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(offset, 0u);
}

TEST(FirmwareImage, OverwriteNeedsEveryByteHeld) {
    CFirmwareImage image;
    ASSERT_TRUE(AppendAll(image, Counting(8), 0x100));
    ASSERT_TRUE(AppendAll(image, Counting(8, 0x40), 0x200));
    ASSERT_TRUE(AppendAll(image, Counting(8, 0x80), 0x108));  // continues the first range
    const BYTE patch[4] = {0xA1, 0xA2, 0xA3, 0xA4};

    // The patch spans two ranges: 0x106 and 0x107 are the last bytes of the first, 0x108 and 0x109
    // the first bytes of the third. That range adjoins the first by address but stays separate,
    // because another range was appended in between.
    ASSERT_TRUE(image.Overwrite(patch, 0x106, 4));
    const auto pieces = Pieces(image);
    EXPECT_EQ(pieces[0].second[6], 0xA1);
    EXPECT_EQ(pieces[0].second[7], 0xA2);
    EXPECT_EQ(pieces[2].second[0], 0xA3);
    EXPECT_EQ(pieces[2].second[1], 0xA4);

    // 0x10E..0x111 runs off the end into a gap: nothing is written.
    EXPECT_FALSE(image.Overwrite(patch, 0x10E, 4));
    EXPECT_EQ(Pieces(image), pieces);
    // A length of zero succeeds even at an address the image does not hold.
    EXPECT_TRUE(image.Overwrite(patch, 0x999, 0));
}

TEST(FirmwareImage, OverwriteReachesEveryRangeHoldingTheAddress) {
    CFirmwareImage image;
    ASSERT_TRUE(AppendAll(image, Counting(4), 0x100));
    ASSERT_TRUE(AppendAll(image, Counting(4), 0x300));
    ASSERT_TRUE(AppendAll(image, Counting(4), 0x100));  // the same addresses again
    WORD range = 0;
    // Range numbers count from 1, and the earliest range holding the address is the one reported.
    ASSERT_TRUE(image.Locate(0x101, &range, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(range, 1);
    const BYTE patch[1] = {0xEE};
    // Changing just the first copy would leave the later range with the old byte.
    ASSERT_TRUE(image.Overwrite(patch, 0x101, 1));
    const auto pieces = Pieces(image);
    EXPECT_EQ(pieces[0].second[1], 0xEE);
    EXPECT_EQ(pieces[2].second[1], 0xEE);
}

TEST(FirmwareImage, AppendLimits) {
    CFirmwareImage image;
    EXPECT_FALSE(image.Append(nullptr, 0x100, 0));

    // 100 full pages, then one more append moves the write page to 100: the next is refused
    // even though page 100 has room.
    const auto page = Counting(CFirmwareImage::kPageSize);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(AppendAll(image, page, static_cast<DWORD>(i) * CFirmwareImage::kPageSize));
    }
    ASSERT_TRUE(AppendAll(image, Counting(4), 0x100000));
    EXPECT_FALSE(AppendAll(image, Counting(4), 0x100004));
    image.Clear();
    EXPECT_EQ(image.RangeCount(), 0);
    EXPECT_TRUE(Pieces(image).empty());

    // Within one append storage may grow past page 100 (the fourth reaches page 117).
    const auto large = Counting(60000);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(AppendAll(image, large, static_cast<DWORD>(i) * 60000));
    }
    EXPECT_FALSE(AppendAll(image, large, 4 * 60000));
    EXPECT_EQ(image.RangeCount(), 1);
}

TEST(FirmwareImage, AtMost255Ranges) {
    CFirmwareImage image;
    const BYTE byte[1] = {1};
    for (DWORD i = 0; i < 255; ++i) {
        // Steps of 2 leave a gap of one byte, so no append continues the range before it.
        ASSERT_TRUE(image.Append(byte, i * 2, 1));
    }
    EXPECT_FALSE(image.Append(byte, 0x1000, 1));
    EXPECT_TRUE(image.Append(byte, 254 * 2 + 1, 1));  // extends the last range
    EXPECT_EQ(image.RangeCount(), 255);
}

TEST(FirmwareImage, DataMayNotRunPastTheTopOfTheAddressSpace) {
    CFirmwareImage image;
    const auto bytes = Counting(16);
    // 0xFFFFFFF8 + 16 passes the top by 8 bytes. The next append ends exactly at the top, which is
    // allowed.
    EXPECT_FALSE(AppendAll(image, bytes, 0xFFFFFFF8));
    ASSERT_TRUE(AppendAll(image, bytes, 0xFFFFFFF0));
    // The range ends at the top: an append at 0 opens a new range, not a continuation.
    ASSERT_TRUE(AppendAll(image, bytes, 0));
    EXPECT_EQ(image.RangeCount(), 2);
    const BYTE patch[4] = {};
    // Two of these bytes lie below the top, and the other two would wrap to 0 and 1. The image
    // does hold those addresses, but the patch must not wrap round to them.
    EXPECT_FALSE(image.Overwrite(patch, 0xFFFFFFFE, 4));
}

}  // namespace
}  // namespace romsmith
