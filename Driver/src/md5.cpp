/*
 * Computes MD5 digests over data that may arrive in pieces. Md5Init must come first, Md5Update
 * then takes the pieces in order, and Md5Final adds padding and length, writes the digest and
 * wipes the context. Md5Context carries the chaining state, the message length in bits as two
 * 32-bit halves with the low one first, and a buffer for bytes that do not yet fill a 64-byte
 * block. Full blocks go through Md5Transform, straight from the caller's data when nothing is
 * waiting in front of them.
 */
#include "hvxwnds/md5.h"

#include <bit>
#include <cstring>

#include "secure_zero.h"

namespace hvxwnds {
namespace {

// Picks the bit of y where x has a 1 and the bit of z where it has a 0: with x set, z ^ (y ^ z)
// leaves y.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return z ^ (x & (y ^ z));
}
// The two terms have no bit in common; adding them lets the term without x start early.
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (y & ~z) + (x & z);
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x ^ y ^ z;
}
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (x | ~z);
}

// One MD5 step, which changes only a. The calls rotate the register names instead of moving
// values, so each result is the b of the next step.
template <std::uint32_t (*Round)(std::uint32_t, std::uint32_t, std::uint32_t), int shift>
void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
          std::uint32_t constant) {
    a = std::rotl(a + Round(b, c, d) + x + constant, shift) + b;
}

// The length must be a multiple of 4. MD5 words are little-endian, so on such a machine a plain
// copy does the work, whatever the alignment of the bytes.
void Md5Decode(std::uint32_t* words, const std::uint8_t* bytes, std::size_t length) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(words, bytes, length);
        return;
    }
    for (std::size_t i = 0, k = 0; k < length; ++i, k += 4) {
        words[i] = std::uint32_t{bytes[k]} | std::uint32_t{bytes[k + 1]} << 8 |
                   std::uint32_t{bytes[k + 2]} << 16 | std::uint32_t{bytes[k + 3]} << 24;
    }
}

// Low byte first on any machine: 0x67452301 becomes 01 23 45 67.
void Md5Encode(std::uint8_t* bytes, const std::uint32_t* words, std::size_t length) {
    for (std::size_t i = 0, k = 0; k < length; ++i, k += 4) {
        for (std::size_t byte = 0; byte < 4; ++byte) {
            bytes[k + byte] = static_cast<std::uint8_t>(words[i] >> (8 * byte));
        }
    }
}

void Md5Transform(std::array<std::uint32_t, 4>& state, const std::uint8_t* block) {
    std::uint32_t x[16];
    Md5Decode(x, block, kMd5BlockSize);
    std::uint32_t a = state[0];
    std::uint32_t b = state[1];
    std::uint32_t c = state[2];
    std::uint32_t d = state[3];

    Step<F, 7>(a, b, c, d, x[0], 0xd76aa478);
    Step<F, 12>(d, a, b, c, x[1], 0xe8c7b756);
    Step<F, 17>(c, d, a, b, x[2], 0x242070db);
    Step<F, 22>(b, c, d, a, x[3], 0xc1bdceee);
    Step<F, 7>(a, b, c, d, x[4], 0xf57c0faf);
    Step<F, 12>(d, a, b, c, x[5], 0x4787c62a);
    Step<F, 17>(c, d, a, b, x[6], 0xa8304613);
    Step<F, 22>(b, c, d, a, x[7], 0xfd469501);
    Step<F, 7>(a, b, c, d, x[8], 0x698098d8);
    Step<F, 12>(d, a, b, c, x[9], 0x8b44f7af);
    Step<F, 17>(c, d, a, b, x[10], 0xffff5bb1);
    Step<F, 22>(b, c, d, a, x[11], 0x895cd7be);
    Step<F, 7>(a, b, c, d, x[12], 0x6b901122);
    Step<F, 12>(d, a, b, c, x[13], 0xfd987193);
    Step<F, 17>(c, d, a, b, x[14], 0xa679438e);
    Step<F, 22>(b, c, d, a, x[15], 0x49b40821);

    // Round 2 takes word (5i + 1) mod 16 at its step i, counted from 0: step 3 gives 16, so word
    // 0.
    Step<G, 5>(a, b, c, d, x[1], 0xf61e2562);
    Step<G, 9>(d, a, b, c, x[6], 0xc040b340);
    Step<G, 14>(c, d, a, b, x[11], 0x265e5a51);
    Step<G, 20>(b, c, d, a, x[0], 0xe9b6c7aa);
    Step<G, 5>(a, b, c, d, x[5], 0xd62f105d);
    Step<G, 9>(d, a, b, c, x[10], 0x02441453);
    Step<G, 14>(c, d, a, b, x[15], 0xd8a1e681);
    Step<G, 20>(b, c, d, a, x[4], 0xe7d3fbc8);
    Step<G, 5>(a, b, c, d, x[9], 0x21e1cde6);
    Step<G, 9>(d, a, b, c, x[14], 0xc33707d6);
    Step<G, 14>(c, d, a, b, x[3], 0xf4d50d87);
    Step<G, 20>(b, c, d, a, x[8], 0x455a14ed);
    Step<G, 5>(a, b, c, d, x[13], 0xa9e3e905);
    Step<G, 9>(d, a, b, c, x[2], 0xfcefa3f8);
    Step<G, 14>(c, d, a, b, x[7], 0x676f02d9);
    Step<G, 20>(b, c, d, a, x[12], 0x8d2a4c8a);

    // Round 3 takes word (3i + 5) mod 16: step 4 gives 17, so word 1.
    Step<H, 4>(a, b, c, d, x[5], 0xfffa3942);
    Step<H, 11>(d, a, b, c, x[8], 0x8771f681);
    Step<H, 16>(c, d, a, b, x[11], 0x6d9d6122);
    Step<H, 23>(b, c, d, a, x[14], 0xfde5380c);
    Step<H, 4>(a, b, c, d, x[1], 0xa4beea44);
    Step<H, 11>(d, a, b, c, x[4], 0x4bdecfa9);
    Step<H, 16>(c, d, a, b, x[7], 0xf6bb4b60);
    Step<H, 23>(b, c, d, a, x[10], 0xbebfbc70);
    Step<H, 4>(a, b, c, d, x[13], 0x289b7ec6);
    Step<H, 11>(d, a, b, c, x[0], 0xeaa127fa);
    Step<H, 16>(c, d, a, b, x[3], 0xd4ef3085);
    Step<H, 23>(b, c, d, a, x[6], 0x04881d05);
    Step<H, 4>(a, b, c, d, x[9], 0xd9d4d039);
    Step<H, 11>(d, a, b, c, x[12], 0xe6db99e5);
    Step<H, 16>(c, d, a, b, x[15], 0x1fa27cf8);
    Step<H, 23>(b, c, d, a, x[2], 0xc4ac5665);

    // Round 4 takes word 7i mod 16: step 3 gives 21, so word 5.
    Step<I, 6>(a, b, c, d, x[0], 0xf4292244);
    Step<I, 10>(d, a, b, c, x[7], 0x432aff97);
    Step<I, 15>(c, d, a, b, x[14], 0xab9423a7);
    Step<I, 21>(b, c, d, a, x[5], 0xfc93a039);
    Step<I, 6>(a, b, c, d, x[12], 0x655b59c3);
    Step<I, 10>(d, a, b, c, x[3], 0x8f0ccc92);
    Step<I, 15>(c, d, a, b, x[10], 0xffeff47d);
    Step<I, 21>(b, c, d, a, x[1], 0x85845dd1);
    Step<I, 6>(a, b, c, d, x[8], 0x6fa87e4f);
    Step<I, 10>(d, a, b, c, x[15], 0xfe2ce6e0);
    Step<I, 15>(c, d, a, b, x[6], 0xa3014314);
    Step<I, 21>(b, c, d, a, x[13], 0x4e0811a1);
    Step<I, 6>(a, b, c, d, x[4], 0xf7537e82);
    Step<I, 10>(d, a, b, c, x[11], 0xbd3af235);
    Step<I, 15>(c, d, a, b, x[2], 0x2ad7d2bb);
    Step<I, 21>(b, c, d, a, x[9], 0xeb86d391);

    // Adding the old state chains this block to those before it; without it the steps could be run
    // backwards.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    SecureZero(x, sizeof(x));
}

// One 0x80 byte, the rest zero. Md5Final asks for at most 64 bytes, exactly the size of this
// array.
constexpr std::array<std::uint8_t, kMd5BlockSize> kPadding{0x80};

}  // namespace

void Md5Init(Md5Context& context) {
    context.count = {0, 0};
    context.state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
}

void Md5Update(Md5Context& context, std::span<const std::uint8_t> data) {
    const std::size_t length = data.size();
    // The number of bytes already waiting in the buffer, which has to be read before count
    // changes.
    std::size_t index = (context.count[0] >> 3) & 0x3F;
    const auto addedBits = static_cast<std::uint32_t>(length << 3);
    context.count[0] += addedBits;
    // An unsigned sum smaller than its addend has wrapped: 0xFFFFFFF8 plus 8 gives 0, so one is
    // carried into the high half.
    if (context.count[0] < addedBits) {
        ++context.count[1];
    }
    context.count[1] += static_cast<std::uint32_t>(length >> 29);

    // With 60 bytes waiting and 70 arriving, 4 complete the first block, 64 are hashed in place
    // and the last 2 go to the start of the buffer.
    const std::size_t partLength = kMd5BlockSize - index;
    std::size_t done = 0;
    if (length >= partLength) {
        std::memcpy(&context.buffer[index], data.data(), partLength);
        Md5Transform(context.state, context.buffer.data());
        for (done = partLength; done + kMd5BlockSize <= length; done += kMd5BlockSize) {
            Md5Transform(context.state, data.data() + done);
        }
        index = 0;
    }
    // Skipping the copy when nothing is left keeps an empty span's null pointer away from memcpy.
    if (done < length) {
        std::memcpy(&context.buffer[index], data.data() + done, length - done);
    }
}

void Md5Final(Md5Digest& digest, Md5Context& context) {
    std::uint8_t bits[8];
    // The length is taken before padding, because Md5Update counts the padding too.
    Md5Encode(bits, context.count.data(), sizeof(bits));
    const std::size_t index = (context.count[0] >> 3) & 0x3F;
    // Pads to 8 bytes short of a block's end: index 3 needs 53, while index 60 has no room left
    // for the length and takes 60, running into another block.
    const std::size_t paddingLength = index < 56 ? 56 - index : 120 - index;
    Md5Update(context, std::span(kPadding).first(paddingLength));
    // These 8 bytes fill the block exactly, so the last transform runs inside this call and the
    // state is final afterwards.
    Md5Update(context, bits);
    Md5Encode(digest.data(), context.state.data(), digest.size());
    SecureZero(&context, sizeof(context));
}

}  // namespace hvxwnds
