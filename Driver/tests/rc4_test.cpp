/*
 * Checks the RC4 keystream that the driver's WEP code is built on. Published RFC 6229 vectors are
 * compared both with the bare cipher and with WepEncrypt, and OpenSSL serves as a second opinion
 * for key lengths the vectors leave out. Both paths take the IV and the key apart, so each cipher
 * key is split first.
 */
#include "hvxwnds/rc4.h"

#include <gtest/gtest.h>
#include <openssl/rc4.h>

#include <vector>

#include "hvxwnds/wep.h"
#include "test_bytes.h"

namespace hvxwnds {
namespace {

using testutil::Bytes;
using testutil::FromHex;
using testutil::RandomBytes;

// A WEP seed is the 3-byte IV followed by the key: RFC 6229's 64-bit keys are 40-bit WEP seeds,
// its 128-bit keys 104-bit ones.
struct Seed {
    Bytes iv;
    Bytes key;
};

// Needs at least kWepIvLength bytes. "0102030405060708" becomes the IV 01 02 03 and the key 04 05
// 06 07 08.
Seed SplitSeed(const Bytes& cipherKey) {
    return {Bytes(cipherKey.begin(), cipherKey.begin() + kWepIvLength),
            Bytes(cipherKey.begin() + kWepIvLength, cipherKey.end())};
}

// Schedules a fresh state on each call, so the stream starts at offset 0 and a vector further in
// needs the bytes before it generated too.
Bytes Keystream(const Seed& seed, std::size_t length) {
    Rc4State state;
    Rc4KeySchedule(state, seed.key, std::span<const std::uint8_t, 3>(seed.iv.data(), 3));
    Bytes stream(length);
    for (auto& byte : stream) {
        byte = Rc4Crypt(state);
    }
    return stream;
}

struct Rfc6229Vector {
    const char* cipherKey;
    std::size_t offset;
    const char* keystream;
};

const Rfc6229Vector kRfc6229[] = {
    {"0102030405060708", 0, "97ab8a1bf0afb96132f2f67258da15a8"},
    {"0102030405060708", 16, "8263efdb45c4a18684ef87e6b19e5b09"},
    {"0102030405060708", 240, "9636ebc9841926f4f7d1f362bddf6e18"},
    {"0102030405060708", 256, "d0a990ff2c05fef5b90373c9ff4b870a"},
    {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
    {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
    {"0102030405060708090a0b0c0d0e0f10", 240, "065902e4b620f6cc36c8589f66432f2b"},
    {"641910833222772a", 0, "bbf609de9413172d07660cb680716926"},
    {"ebb46227c6cc8b37641910833222772a", 0, "720c94b63edf44e131d950ca211a5a30"},
};

TEST(Rc4Test, ReproducesRfc6229) {
    for (const auto& vector : kRfc6229) {
        const auto stream = Keystream(SplitSeed(FromHex(vector.cipherKey)), vector.offset + 16);
        EXPECT_EQ(Bytes(stream.begin() + vector.offset, stream.end()), FromHex(vector.keystream))
            << vector.cipherKey << " at " << vector.offset;
    }
}

TEST(Rc4Test, WepEncryptOfZerosIsTheKeystream) {
    WepKeyCache block;
    // Set up once and then kept across the vectors, so a new IV, key or key length must take
    // effect on a cache already used.
    InitWepKeyCache(block);
    for (const auto& vector : kRfc6229) {
        const auto seed = SplitSeed(FromHex(vector.cipherKey));
        const Bytes zeros(vector.offset + 16);
        Bytes output(zeros.size());
        // Encrypting zeros leaves the keystream itself, since x XOR 0 is x. With the last argument
        // false no ICV is appended, so the output is as long as the input.
        std::uint32_t crc = 0xFFFFFFFF;
        WepEncrypt(block, seed.key, std::span<const std::uint8_t, 3>(seed.iv.data(), 3), zeros,
                   output, crc, false);
        EXPECT_EQ(Bytes(output.begin() + vector.offset, output.end()), FromHex(vector.keystream))
            << vector.cipherKey << " at " << vector.offset;
    }
}

TEST(Rc4Test, MatchesOpenSslForEveryKeyLength) {
    for (std::size_t keyLength = 1; keyLength <= kWepMaxKeyLength; ++keyLength) {
        // The length doubles as the random seed, which makes a failure repeatable.
        const auto cipherKey =
            RandomBytes(kWepIvLength + keyLength, static_cast<std::uint32_t>(keyLength));
        RC4_KEY peer;
        RC4_set_key(&peer, static_cast<int>(cipherKey.size()), cipherKey.data());
        // 3000 bytes take the cipher's 8-bit index round its 256-entry state more than eleven
        // times.
        const Bytes zeros(3000);
        Bytes expected(zeros.size());
        RC4(&peer, zeros.size(), zeros.data(), expected.data());
        EXPECT_EQ(Keystream(SplitSeed(cipherKey), zeros.size()), expected)
            << "key length " << keyLength;
    }
}

}  // namespace
}  // namespace hvxwnds
