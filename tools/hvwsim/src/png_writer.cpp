/*
 * Encodes an RGB image as a PNG in memory without compressing it, so the result is slightly larger
 * than the raw pixels. The pixels become scan lines, these are wrapped in a zlib stream, and that
 * stream goes into a single data chunk between the header and end chunks. Two checksums are
 * involved: Adler-32 covers the scan lines inside the zlib stream, and CRC-32 covers each chunk
 * around it.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace hvw::hvwsim {
namespace {

// Works out at compile time what eight single-bit steps do to each byte value, lowest bit first.
// Entry 128 shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// A stored block holds at most this many bytes.
constexpr std::size_t kStoredBlockLimit = 0xFFFF;

// PNG and the zlib trailer want the highest byte first: 258 is written as 0, 0, 1, 2.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The length counts the data alone, while the CRC covers type and data. Hence checked_from is
// taken after the length has been written.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              std::span<const std::uint8_t> data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t checked_from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, PngCrc32(std::span(out).subspan(checked_from)));
}

// Each row starts with its filter type, 0 (none).
std::vector<std::uint8_t> ScanLines(const RgbImage& image) {
    const std::size_t row_bytes = static_cast<std::size_t>(image.Width()) * 3;
    std::vector<std::uint8_t> lines;
    // Room for the filter bytes too: a 2 by 2 image takes 2 * (6 + 1) = 14 bytes.
    lines.reserve((row_bytes + 1) * image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        lines.push_back(0);
        lines.insert(lines.end(), image.Row(y), image.Row(y) + row_bytes);
    }
    return lines;
}

// A zlib stream (deflate, 32 KB window, no dictionary) of stored blocks.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, since even empty data needs a final block to end the stream.
    // 100,000 bytes make two blocks, of 65,535 and 34,465.
    do {
        const std::size_t length = std::min(kStoredBlockLimit, data.size() - at);
        const bool last = at + length == data.size();
        // Bit 0 marks the final block, and the zero bits above it mean stored. Stored data starts
        // on a byte boundary, so a whole byte can be written here.
        out.push_back(last ? 1 : 0);
        // The length and then its complement go low byte first, unlike the big-endian numbers
        // elsewhere in the file.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + at, data.begin() + at + length);
        at += length;
    } while (at < data.size());
    PutBigEndian(out, Adler32(data));
    return out;
}

}  // namespace

std::uint32_t PngCrc32(std::span<const std::uint8_t> bytes) {
    // Starting from all ones makes leading zero bytes count. The final inversion gives 0 for empty
    // input.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) {
        crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kModulus = 65521;
    // 5552 bytes is the most that can be summed before the 32-bit sums could overflow.
    constexpr std::size_t kRun = 5552;
    // Starting at 1 makes the result depend on the length even for zero bytes. Empty input gives
    // 1, and the single byte 97 gives 98 in both halves.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kRun) {
        for (std::uint8_t byte : bytes.subspan(at, std::min(kRun, bytes.size() - at))) {
            a += byte;
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
    }
    // Both sums are below 65521 after the reduction, so each fits its 16 bits.
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
    // The fixed signature comes first, then the chunks in an order PNG requires: IHDR at the start
    // and IEND, which has no data, at the end.
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.Width()));
    PutBigEndian(header, static_cast<std::uint32_t>(image.Height()));
    // 8 bits per sample, truecolour, deflate, adaptive filtering, not interlaced.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", StoredZlib(ScanLines(image)));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace hvw::hvwsim
