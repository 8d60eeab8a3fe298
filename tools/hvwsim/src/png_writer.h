#pragma once

// PNG files of our own pictures: 8-bit RGB, no filtering, the image data in stored deflate
// blocks, with the CRC-32 and Adler-32 checksums the format asks for.

#include <cstdint>
#include <span>
#include <vector>

#include "rgb_image.h"

namespace hvw::hvwsim {

// The CRC-32 of ISO 3309 that PNG chunks carry (reflected polynomial 0xEDB88320).
std::uint32_t PngCrc32(std::span<const std::uint8_t> bytes);
// The Adler-32 that ends a zlib stream.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodePng(const RgbImage& image);

}  // namespace hvw::hvwsim
