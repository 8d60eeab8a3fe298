/*
 * Checks the PNG encoder in two steps: its checksums against known values, then whole files by
 * encoding generated pictures, decoding them with Pillow and comparing every pixel with the
 * source.
 */
#include "png_writer.h"

#include <gtest/gtest.h>

#include <string_view>

#include "pil_decoder.h"

namespace hvw::hvwsim {
namespace {

// The span only points into the text, which must outlive it; the string literals used here do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The empty inputs pin the starting states: CRC-32 ends at 0, while Adler-32 starts its first sum
// at 1.
TEST(PngChecksums, GiveTheirPublishedCheckValues) {
    EXPECT_EQ(PngCrc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(PngCrc32(Bytes("")), 0u);
    EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(Adler32(Bytes("")), 1u);
}

// A picture whose every pixel differs from its neighbours, so a row or channel out of place
// shows.
RgbImage Pattern(int width, int height) {
    RgbImage image(width, height, Colour{});
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps, and the seed is fixed, so each size gives the same
            // picture on every run. The low byte is left out of the colour.
            seed = seed * 1103515245u + 12345u;
            image.Set(x, y,
                      {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                       static_cast<std::uint8_t>(seed >> 8)});
        }
    }
    return image;
}

// The large one needs several stored blocks and more than one run of the Adler-32 sums.
TEST(PngWriter, PillowReadsBackEveryPixelWithEveryChunkCrcRight) {
    // At 300 by 260 each row is a filter byte and 900 colour bytes, 234260 in all; a stored block
    // holds at most 65535, so four are needed.
    const std::vector<RgbImage> images = {Pattern(1, 1), Pattern(7, 3), Pattern(300, 260)};
    std::vector<std::vector<std::uint8_t>> pngs;
    for (const RgbImage& image : images) {
        pngs.push_back(EncodePng(image));
    }
    const testing::PilRun run = testing::DecodeWithPil(pngs);
    // This has to stop the test: after a failure there may be fewer decoded files than the loop
    // below indexes.
    ASSERT_EQ(run.failure, "");
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(std::to_string(images[i].Width()) + "x" + std::to_string(images[i].Height()));
        EXPECT_EQ(run.files[i].chunks, "ok");
        EXPECT_EQ(run.files[i].format, "PNG");
        EXPECT_EQ(run.files[i].mode, "RGB");
        EXPECT_EQ(run.files[i].image.Width(), images[i].Width());
        EXPECT_EQ(run.files[i].image.Height(), images[i].Height());
        EXPECT_TRUE(run.files[i].image == images[i]);
    }
}

}  // namespace
}  // namespace hvw::hvwsim
