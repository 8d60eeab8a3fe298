/*
 * Checks WepEncrypt and WepDecrypt against an independent peer that combines OpenSSL's RC4 with
 * zlib's CRC-32, in both directions. The fixture holds one key cache, prepared before each test,
 * and its helpers size the buffers so that a frame is the plaintext plus kWepIcvLength bytes.
 * Tests that care about the CRC accumulator, overlapping buffers or the ICV flag call the routines
 * directly. Keys and data come from RandomBytes with fixed seeds.
 */
#include "hvxwnds/wep.h"

#include <gtest/gtest.h>
#include <openssl/rc4.h>
#include <zlib.h>

#include <algorithm>
#include <array>

#include "test_bytes.h"

namespace hvxwnds {
namespace {

using testutil::Bytes;
using testutil::RandomBytes;

using Iv = std::array<std::uint8_t, kWepIvLength>;

// The frame path's calling convention: accumulator 0xFFFFFFFF, ICV appended.
struct Frame {
    std::size_t keyLength;
    std::size_t length;
};

// Length 0 gives a frame that is nothing but the encrypted ICV, and 1, 7 and 33 are lengths that
// are no multiple of four.
const Frame kFrames[] = {{5, 0},  {5, 1},    {5, 100},   {5, 1500}, {13, 0},
                         {13, 7}, {13, 100}, {13, 1500}, {16, 64},  {1, 33}};

// The independent WEP: OpenSSL's RC4 keyed by IV and key, zlib's CRC-32 as ICV.
Bytes PeerEncrypt(const Bytes& key, const Iv& iv, const Bytes& plaintext) {
    // The RC4 key is the IV followed by the secret key, so a 5-byte key with the 3-byte IV keys
    // the cipher with 8 bytes.
    Bytes cipherKey(iv.begin(), iv.end());
    cipherKey.insert(cipherKey.end(), key.begin(), key.end());
    RC4_KEY rc4;
    RC4_set_key(&rc4, static_cast<int>(cipherKey.size()), cipherKey.data());
    Bytes frame = plaintext;
    const auto icv = crc32(0, plaintext.data(), static_cast<uInt>(plaintext.size()));
    for (int byte = 0; byte < 4; ++byte) {
        // The ICV goes in low byte first: 0x11223344 is appended as 44 33 22 11.
        frame.push_back(static_cast<std::uint8_t>(icv >> (8 * byte)));
    }
    // One keystream covers data and ICV, so the ICV has to be appended before this call.
    RC4(&rc4, frame.size(), frame.data(), frame.data());
    return frame;
}

// The result still ends with the four decrypted ICV bytes, and nothing here checks them; the
// caller compares them itself.
Bytes PeerDecrypt(const Bytes& key, const Iv& iv, const Bytes& frame) {
    Bytes cipherKey(iv.begin(), iv.end());
    cipherKey.insert(cipherKey.end(), key.begin(), key.end());
    RC4_KEY rc4;
    RC4_set_key(&rc4, static_cast<int>(cipherKey.size()), cipherKey.data());
    Bytes plain(frame.size());
    RC4(&rc4, frame.size(), frame.data(), plain.data());
    return plain;
}

class WepTest : public ::testing::Test {
  protected:
    // Tests that loop over kFrames keep using this one cache while key, key length and IV change,
    // so a stale entry would show up as a mismatch.
    void SetUp() override { InitWepKeyCache(block_); }

    Bytes Encrypt(const Bytes& key, const Iv& iv, const Bytes& plaintext) {
        Bytes frame(plaintext.size() + kWepIcvLength);
        std::uint32_t crc = 0xFFFFFFFF;
        WepEncrypt(block_, key, iv, plaintext, frame, crc, true);
        return frame;
    }

    bool Decrypt(const Bytes& key, const Iv& iv, const Bytes& frame, Bytes& plaintext) {
        // The frame must hold at least kWepIcvLength bytes, otherwise the unsigned subtraction
        // wraps to a huge size.
        plaintext.assign(frame.size() - kWepIcvLength, 0);
        std::uint32_t crc = 0xFFFFFFFF;
        return WepDecrypt(block_, key, iv, frame, plaintext, crc, true);
    }

    WepKeyCache block_;
};

TEST_F(WepTest, OurFramesDecryptWithThePeer) {
    std::uint32_t seed = 1;
    for (const auto& f : kFrames) {
        const auto key = RandomBytes(f.keyLength, seed++);
        // The seed has already moved on past the key, so the first IV byte is 2 for the first
        // frame, 4 for the second, and so on.
        const Iv iv{static_cast<std::uint8_t>(seed), 0x12, 0x34};
        const auto plaintext = RandomBytes(f.length, seed++);
        const auto decrypted = PeerDecrypt(key, iv, Encrypt(key, iv, plaintext));

        // The peer's output is four bytes longer than the plaintext, so the comparison runs over
        // the plaintext's length.
        EXPECT_TRUE(std::equal(plaintext.begin(), plaintext.end(), decrypted.begin()));
        const auto icv = crc32(0, plaintext.data(), static_cast<uInt>(plaintext.size()));
        // Reassembles the ICV low byte first. The top byte is widened before its shift because a
        // promoted int would have its sign bit reached by a shift of 24.
        const std::uint32_t carried = decrypted[f.length] | decrypted[f.length + 1] << 8 |
                                      decrypted[f.length + 2] << 16 |
                                      std::uint32_t{decrypted[f.length + 3]} << 24;
        EXPECT_EQ(carried, icv) << "key " << f.keyLength << " length " << f.length;
    }
}

TEST_F(WepTest, PeerFramesDecryptHere) {
    std::uint32_t seed = 100;
    for (const auto& f : kFrames) {
        const auto key = RandomBytes(f.keyLength, seed++);
        const Iv iv{0xAB, static_cast<std::uint8_t>(seed), 0x01};
        const auto plaintext = RandomBytes(f.length, seed++);
        Bytes decrypted;
        EXPECT_TRUE(Decrypt(key, iv, PeerEncrypt(key, iv, plaintext), decrypted))
            << "key " << f.keyLength << " length " << f.length;
        EXPECT_EQ(decrypted, plaintext);
    }
}

TEST_F(WepTest, AccumulatorEndsAsTheIcv) {
    const auto key = RandomBytes(13, 5);
    const auto plaintext = RandomBytes(300, 6);
    Bytes frame(plaintext.size() + kWepIcvLength);
    std::uint32_t crc = 0xFFFFFFFF;
    WepEncrypt(block_, key, Iv{1, 2, 3}, plaintext, frame, crc, true);
    // zlib's crc32 starts from 0 and does the inversions at both ends itself. The accumulator
    // starts at 0xFFFFFFFF, so equality means that the final inversion has been written back to
    // it.
    EXPECT_EQ(crc, crc32(0, plaintext.data(), static_cast<uInt>(plaintext.size())));

    Bytes decrypted(plaintext.size());
    // The accumulator now holds the finished ICV and must be reset before it can serve another
    // frame.
    crc = 0xFFFFFFFF;
    ASSERT_TRUE(WepDecrypt(block_, key, Iv{1, 2, 3}, frame, decrypted, crc, true));
    EXPECT_EQ(crc, crc32(0, plaintext.data(), static_cast<uInt>(plaintext.size())));
}

// RC4 is an XOR, so a flipped ciphertext bit flips the same plaintext or ICV bit. Flipping the
// lowest and the highest bit at each of the 44 positions gives 88 damaged frames, and those
// damaged in the last four bytes have intact data but a wrong ICV.
TEST_F(WepTest, AnyChangedByteFailsTheIcv) {
    const auto key = RandomBytes(5, 9);
    const Iv iv{9, 8, 7};
    const auto frame = Encrypt(key, iv, RandomBytes(40, 10));
    for (std::size_t position = 0; position < frame.size(); ++position) {
        for (const std::uint8_t flip : {0x01, 0x80}) {
            auto damaged = frame;
            damaged[position] ^= flip;
            Bytes plaintext;
            EXPECT_FALSE(Decrypt(key, iv, damaged, plaintext)) << "byte " << position;
        }
    }
}

TEST_F(WepTest, WorksInPlaceAndFourBytesDownward) {
    const auto key = RandomBytes(13, 20);
    const Iv iv{0, 0, 1};
    const auto plaintext = RandomBytes(200, 21);

    // Encrypt in place behind 4 header bytes, then decrypt down over them as the receive path does.
    Bytes buffer(4 + plaintext.size() + kWepIcvLength, 0xEE);
    std::copy(plaintext.begin(), plaintext.end(), buffer.begin() + 4);
    const auto body = std::span(buffer).subspan(4);
    std::uint32_t crc = 0xFFFFFFFF;
    // Input and output start at the same address, the output being four bytes longer to take the
    // ICV.
    WepEncrypt(block_, key, iv, body.first(plaintext.size()), body, crc, true);
    EXPECT_EQ(Bytes(body.begin(), body.end()), PeerEncrypt(key, iv, plaintext));

    crc = 0xFFFFFFFF;
    // The output starts four bytes below the input, so a forward pass writes over bytes it has
    // already read. This overwrites the ciphertext, which is why the comparison with the peer
    // comes first.
    EXPECT_TRUE(WepDecrypt(block_, key, iv, body, buffer, crc, true));
    EXPECT_TRUE(std::equal(plaintext.begin(), plaintext.end(), buffer.begin()));
}

TEST_F(WepTest, WithoutIcvAllBytesAreData) {
    const auto key = RandomBytes(5, 30);
    const Iv iv{4, 5, 6};
    const auto plaintext = RandomBytes(64, 31);
    Bytes ciphertext(plaintext.size());
    std::uint32_t crc = 0;
    WepEncrypt(block_, key, iv, plaintext, ciphertext, crc, false);
    const auto peer = PeerEncrypt(key, iv, plaintext);
    // A stream cipher's output at a position does not depend on what follows, so the peer's first
    // 64 bytes must match although its frame goes on with an ICV.
    EXPECT_EQ(ciphertext, Bytes(peer.begin(), peer.begin() + 64));

    Bytes decrypted(ciphertext.size());
    crc = 0;
    EXPECT_TRUE(WepDecrypt(block_, key, iv, ciphertext, decrypted, crc, false));
    EXPECT_EQ(decrypted, plaintext);
}

// Calls WepDecrypt directly because the Decrypt helper would compute a wrapped size for these
// lengths, such as 3 - 4.
TEST_F(WepTest, InputTooShortForAnIcvFails) {
    const auto key = RandomBytes(5, 40);
    for (std::size_t length = 0; length < kWepIcvLength; ++length) {
        const Bytes input(length, 0x5A);
        Bytes output(4);
        std::uint32_t crc = 0xFFFFFFFF;
        EXPECT_FALSE(WepDecrypt(block_, key, Iv{}, input, output, crc, true)) << length;
    }
}

}  // namespace
}  // namespace hvxwnds
