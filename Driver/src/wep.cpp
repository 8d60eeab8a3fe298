#include "hvxwnds/wep.h"

#include "crc32_slices.h"
#include "rc4_step.h"

namespace hvxwnds {
namespace {

constexpr std::size_t kChunk = 8;

// The CRC and the cipher run in one pass, each chunk's plaintext folded in before the chunk is
// overwritten. Front to back, so output may be input or start below it.
std::uint32_t EncryptStream(const WepKeyCache& block, Rc4State& state, const std::uint8_t* input,
                            std::uint8_t* output, std::size_t length, std::uint32_t crc) {
    std::uint8_t* s = state.s.data();
    unsigned i = state.i;
    unsigned j = state.j;
    std::size_t k = 0;
    for (; k + kChunk <= length; k += kChunk) {
        crc = Crc32FoldEight(block.crcTable, crc, input + k);
#pragma GCC unroll 8
        for (std::size_t b = 0; b < kChunk; ++b) {
            output[k + b] = input[k + b] ^ Rc4Step(s, i, j);
        }
    }
    for (; k < length; ++k) {
        crc = Crc32FoldByte(block.crcTable, crc, input[k]);
        output[k] = input[k] ^ Rc4Step(s, i, j);
    }
    state.i = static_cast<std::uint8_t>(i);
    state.j = static_cast<std::uint8_t>(j);
    return crc;
}

// As above, but the plaintext is the output: each chunk is folded in one chunk later, once its
// bytes have settled in memory.
std::uint32_t DecryptStream(const WepKeyCache& block, Rc4State& state, const std::uint8_t* input,
                            std::uint8_t* output, std::size_t length, std::uint32_t crc) {
    std::uint8_t* s = state.s.data();
    unsigned i = state.i;
    unsigned j = state.j;
    std::size_t k = 0;
    for (; k + kChunk <= length; k += kChunk) {
#pragma GCC unroll 8
        for (std::size_t b = 0; b < kChunk; ++b) {
            output[k + b] = input[k + b] ^ Rc4Step(s, i, j);
        }
        if (k >= kChunk) {
            crc = Crc32FoldEight(block.crcTable, crc, output + k - kChunk);
        }
    }
    if (k >= kChunk) {
        crc = Crc32FoldEight(block.crcTable, crc, output + k - kChunk);
    }
    for (; k < length; ++k) {
        output[k] = input[k] ^ Rc4Step(s, i, j);
        crc = Crc32FoldByte(block.crcTable, crc, output[k]);
    }
    state.i = static_cast<std::uint8_t>(i);
    state.j = static_cast<std::uint8_t>(j);
    return crc;
}

}  // namespace

void WepEncrypt(WepKeyCache& block, std::span<const std::uint8_t> key, WepIv iv,
                std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                std::uint32_t& crc, bool appendIcv) {
    // Line-aligned: measurably faster in the frame loops than wherever the frame puts it.
    alignas(64) Rc4State state;
    LookupKeySchedule(block, key, iv, state);
    crc = EncryptStream(block, state, input.data(), output.data(), input.size(), crc);
    if (!appendIcv) {
        return;
    }
    crc = ~crc;
    for (std::size_t byte = 0; byte < kWepIcvLength; ++byte) {
        output[input.size() + byte] =
            static_cast<std::uint8_t>(crc >> (8 * byte)) ^ Rc4Crypt(state);
    }
}

bool WepDecrypt(WepKeyCache& block, std::span<const std::uint8_t> key, WepIv iv,
                std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                std::uint32_t& crc, bool checkIcv) {
    if (checkIcv && input.size() < kWepIcvLength) {
        return false;
    }
    const std::size_t dataLength = checkIcv ? input.size() - kWepIcvLength : input.size();
    alignas(64) Rc4State state;  // as in WepEncrypt
    LookupKeySchedule(block, key, iv, state);
    crc = DecryptStream(block, state, input.data(), output.data(), dataLength, crc);
    if (!checkIcv) {
        return true;
    }
    crc = ~crc;
    std::uint32_t icv = 0;
    for (std::size_t byte = 0; byte < kWepIcvLength; ++byte) {
        icv |= std::uint32_t{static_cast<std::uint8_t>(input[dataLength + byte] ^ Rc4Crypt(state))}
               << (8 * byte);
    }
    return icv == crc;
}

}  // namespace hvxwnds
