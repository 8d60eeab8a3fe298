/*
 * Checks the frame check sequence and WEP sealing against independent implementations, zlib's
 * CRC-32 and OpenSSL's RC4, so a mistake shared by the writing and reading sides would still show.
 * SampleFrame gives the tests one management frame, without FCS, to seal or damage. After the
 * bytes are matched, altered frames and unsuitable keys must be refused.
 */
#include <gtest/gtest.h>
#include <openssl/rc4.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "air/fcs.h"
#include "air/frames.h"
#include "air/wep_frames.h"

namespace hvw::air {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr MacAddress kAp{{0x02, 0x00, 0x00, 0x00, 0x0A, 0x01}};
constexpr MacAddress kStation{{0x02, 0x48, 0x56, 0x24, 0x10, 0x01}};

Bytes SampleFrame() {
    return ManagementFrame(subtype::kAuthentication, kAp, kStation, kAp,
                           Encode(AuthenticationBody{1, 3, 0, Bytes(128, 0x3C)}));
}

TEST(FrameCheckTest, MatchesTheCheckValueAndZlib) {
    const FrameCheck check;
    const std::string nine = "123456789";
    // 0xCBF43926 is the well-known CRC-32 result for these nine ASCII digits.
    EXPECT_EQ(check.Compute({reinterpret_cast<const std::uint8_t*>(nine.data()), nine.size()}),
              0xCBF43926u);
    Bytes frame = SampleFrame();
    // Taken before Append, because the checksum covers the frame without its own four bytes.
    const auto zlib = static_cast<std::uint32_t>(crc32(0, frame.data(), frame.size()));
    check.Append(frame);
    ASSERT_EQ(frame.size(), SampleFrame().size() + kFcsLength);
    // The FCS is stored low byte first, so the last byte holds bits 24 to 31.
    EXPECT_EQ(frame[frame.size() - 4], static_cast<std::uint8_t>(zlib));
    EXPECT_EQ(frame.back(), static_cast<std::uint8_t>(zlib >> 24));
    EXPECT_TRUE(check.Check(frame));
}

TEST(FrameCheckTest, RefusesAnyFlippedBitAndShortFrames) {
    const FrameCheck check;
    Bytes frame = SampleFrame();
    check.Append(frame);
    // 37 is odd, so the samples move through all bit positions of a byte: 0, 5, 2, 7, 4, 1, 6, 3.
    for (std::size_t bit = 0; bit < frame.size() * 8; bit += 37) {
        Bytes damaged = frame;
        damaged[bit / 8] ^= static_cast<std::uint8_t>(1 << (bit % 8));
        EXPECT_FALSE(check.Check(damaged)) << "bit " << bit;
    }
    EXPECT_FALSE(check.Check(Bytes{1, 2, 3}));
}

TEST(WepFramesTest, ProtectedBodyIsIvKeyIndexAndRc4OfBodyWithCrc) {
    WepFrames wep;
    const Bytes key = {1, 2, 3, 4, 5};
    const WepInitVector iv = {0xA0, 0xB0, 0xC0};
    const Bytes plain = SampleFrame();
    const Bytes sealed = wep.Protect(plain, key, 2, iv);
    // The 8 extra bytes are three of IV, one of key index and four of ICV.
    ASSERT_EQ(sealed.size(), plain.size() + 8);
    EXPECT_EQ(sealed[1], fc_flag::kProtected);
    // The key index sits in the top two bits of the fourth byte: 2 << 6 = 0x80.
    EXPECT_EQ(Bytes(sealed.begin() + 24, sealed.begin() + 28), (Bytes{0xA0, 0xB0, 0xC0, 0x80}));

    // The same bytes from OpenSSL's RC4 keyed by IV and key, zlib's CRC-32 as ICV.
    Bytes body(plain.begin() + 24, plain.end());
    // The ICV covers the body without the header, and is appended before encryption so that it is
    // encrypted too.
    const auto icv = static_cast<std::uint32_t>(crc32(0, body.data(), body.size()));
    for (int i = 0; i < 4; ++i) {
        body.push_back(static_cast<std::uint8_t>(icv >> (8 * i)));
    }
    Bytes cipher_key = {iv[0], iv[1], iv[2]};
    cipher_key.insert(cipher_key.end(), key.begin(), key.end());
    RC4_KEY rc4;
    RC4_set_key(&rc4, static_cast<int>(cipher_key.size()), cipher_key.data());
    RC4(&rc4, body.size(), body.data(), body.data());
    EXPECT_EQ(Bytes(sealed.begin() + 28, sealed.end()), body);

    WepKeys keys;
    keys[2] = key;
    EXPECT_EQ(wep.Unprotect(sealed, keys), plain);
}

TEST(WepFramesTest, UnprotectRefusesTamperingWrongOrMissingKeysAndPlainFrames) {
    WepFrames wep;
    const Bytes key = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const Bytes sealed = wep.Protect(SampleFrame(), key, 0, {1, 2, 3});
    WepKeys keys;
    keys[0] = key;
    Bytes tampered = sealed;
    // Byte 40 is past the 24-byte header and the 4 bytes of IV and key index. RC4 passes the
    // flipped bit straight into the plaintext, so the ICV has to catch it.
    tampered[40] ^= 0x01;
    EXPECT_FALSE(wep.Unprotect(tampered, keys));
    WepKeys other;
    other[0] = Bytes(13, 8);
    EXPECT_FALSE(wep.Unprotect(sealed, other));
    WepKeys elsewhere;
    // The frame names key index 0, so the right key in slot 1 is no help.
    elsewhere[1] = key;
    EXPECT_FALSE(wep.Unprotect(sealed, elsewhere));
    EXPECT_FALSE(wep.Unprotect(SampleFrame(), keys));
    // 30 - 24 - 4 leaves 2 bytes, too few for the ICV.
    EXPECT_FALSE(wep.Unprotect(std::span(sealed).first(30), keys));
}

}  // namespace
}  // namespace hvw::air
