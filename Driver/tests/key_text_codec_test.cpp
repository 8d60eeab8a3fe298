/*
 * Checks the codec that scrambles WEP key material into stored text and back, using an independent
 * encoder built on OpenSSL and zlib as the reference. The fixture prepares one key cache in SetUp,
 * and the Encode and Decode helpers hand that cache to the codec along with a MAC address and a
 * serial number. Most tests run material through Encode and back through Decode, or compare Encode
 * with PeerEncode to pin the format. Tests about buffer limits call the codec directly, because
 * the helpers always size the buffer generously.
 */
#include "hvxwnds/key_text_codec.h"

#include <gtest/gtest.h>
#include <openssl/rc4.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "hvxwnds/key_text.h"
#include "test_bytes.h"

namespace hvxwnds {
namespace {

using testutil::Bytes;
using testutil::RandomBytes;

using Mac = std::array<std::uint8_t, kMacAddressLength>;
using Serial = std::array<std::uint8_t, kSerialNumberLength>;

constexpr Mac kMac{0x00, 0x60, 0x1D, 0x2A, 0x93, 0xC4};
constexpr Serial kSerial{'9', '9', 'S', 'A', '0', '1', '2', '3', '4', '5', '6', '7'};

// The stored form rebuilt from OpenSSL's RC4 and zlib's CRC-32: layer n keyed by the MAC address
// repeated from byte 8n and IV'd by serial bytes 3n to 3n + 2; layer 0 appends the complement of
// a CRC register started at 0 (zlib starting at 0xFFFFFFFF runs that register and complements).
std::string PeerEncode(const Mac& mac, const Serial& serial, const Bytes& material) {
    Bytes data = material;
    const auto icv = crc32(0xFFFFFFFF, data.data(), static_cast<uInt>(data.size()));
    // The CRC goes in low byte first, so a value of 0x11223344 is appended as 44 33 22 11.
    for (int byte = 0; byte < 4; ++byte) {
        data.push_back(static_cast<std::uint8_t>(icv >> (8 * byte)));
    }
    // Layer 1, for example, takes serial bytes 3 to 5 ('A', '0', '1' in kSerial) and the MAC from
    // byte 8 % 6 = 2, giving 1D 2A 93 C4 00 60 1D 2A. Layer 4 wraps round to serial bytes 0 to 2.
    for (std::size_t layer = 0; layer < 5; ++layer) {
        Bytes cipherKey;
        for (std::size_t k = 0; k < 3; ++k) {
            cipherKey.push_back(serial[(3 * layer + k) % 12]);
        }
        for (std::size_t k = 0; k < 8; ++k) {
            cipherKey.push_back(mac[(8 * layer + k) % 6]);
        }
        // Each layer sets up a fresh RC4 state and encrypts the previous layer's output in place,
        // so no keystream carries over from one layer to the next.
        RC4_KEY rc4;
        RC4_set_key(&rc4, static_cast<int>(cipherKey.size()), cipherKey.data());
        RC4(&rc4, data.size(), data.data(), data.data());
    }
    std::string text;
    // Only the first 54 bytes become text, two characters each with the high nibble first, which
    // makes 108 characters. Data past them is encrypted but not written out.
    for (std::size_t k = 0; k < 54; ++k) {
        text += KeyTextAlphabet[data[k] >> 4];
        text += KeyTextAlphabet[data[k] & 0x0F];
    }
    return text;
}

// The zero fill pads a short passphrase. The copy has no bound of its own, so the passphrase must
// not be longer than kKeyMaterialSize.
Bytes PassphraseMaterial(const std::string& passphrase) {
    Bytes material(kKeyMaterialSize, 0);
    std::copy(passphrase.begin(), passphrase.end(), material.begin());
    return material;
}

class KeyTextCodecTest : public ::testing::Test {
  protected:
    // The fatal assertion stops a test before its body runs if the cache was not filled
    // completely.
    void SetUp() override { ASSERT_EQ(InitKeyTextCodec(block_), kWepCacheEntryCount); }

    // The codec works in place: the material goes in at the front of the buffer and the text
    // replaces it, followed by the zero checked here. The returned string leaves that zero out.
    std::string Encode(const Mac& mac, const Serial& serial, const Bytes& material) {
        std::string buffer(kKeyTextBufferSize, '\0');
        std::copy(material.begin(), material.end(), buffer.begin());
        EXPECT_TRUE(EncodeKeyText(block_, mac, serial, buffer));
        EXPECT_EQ(buffer[kKeyTextLength], '\0');
        return buffer.substr(0, kKeyTextLength);
    }

    // Takes the text by value because decoding overwrites it. The resize adds at least one zero
    // behind the text to end it, and grows a short text to kDecodedKeyTextSize so the result has
    // room.
    Bytes Decode(const Mac& mac, const Serial& serial, std::string text) {
        text.resize(std::max(text.size() + 1, kDecodedKeyTextSize), '\0');
        DecodeKeyText(block_, mac, serial, text);
        return Bytes(text.begin(), text.begin() + kKeyMaterialSize);
    }

    WepKeyCache block_;
};

TEST_F(KeyTextCodecTest, TextIsTheLayeredRc4OfThePeer) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        const auto material = RandomBytes(kKeyMaterialSize, seed);
        EXPECT_EQ(Encode(kMac, kSerial, material), PeerEncode(kMac, kSerial, material));
        EXPECT_EQ(Encode(kZeroMacAddress, kZeroSerialNumber, material),
                  PeerEncode(kZeroMacAddress, kZeroSerialNumber, material));
    }
}

// Stored settings hold texts like this one; it must decode the same for as long as they exist.
TEST_F(KeyTextCodecTest, StoredTextStaysByteExact) {
    // The literal catches a change that alters the codec and PeerEncode in the same way, which the
    // comparison between those two would miss.
    const std::string stored =
        "5T77B5XXVNWQ3RKPJ3NRNVKQX3NJR3NTV7KP7BPXBHVVJ5R7QW35QTX3"
        "37RNWBRJPZVV7WH7NTRB5RVWQK7PPWV5XHBV33KRZ5XQRZ3TNBQN";
    const auto material = PassphraseMaterial("correct horse");
    EXPECT_EQ(Encode(kZeroMacAddress, kZeroSerialNumber, material), stored);
}

TEST_F(KeyTextCodecTest, EveryModeRoundTrips) {
    const struct {
        Mac mac;
        Serial serial;
    } identities[] = {{kMac, kSerial}, {kZeroMacAddress, kZeroSerialNumber}};
    const Bytes materials[] = {
        PassphraseMaterial("correct horse"),
        PassphraseMaterial(std::string(51, 'p')),
        RandomBytes(20, 8),  // four 5-byte keys, zero-padded below
        RandomBytes(52, 9),  // four 13-byte keys
        Bytes(kKeyMaterialSize, 0),
    };
    for (const auto& identity : identities) {
        for (auto material : materials) {
            material.resize(kKeyMaterialSize, 0);
            EXPECT_EQ(Decode(identity.mac, identity.serial,
                             Encode(identity.mac, identity.serial, material)),
                      material);
        }
    }
}

TEST_F(KeyTextCodecTest, AnyOtherIdentityByteDecodesDifferentlyWithoutError) {
    const auto material = PassphraseMaterial("correct horse");
    const auto text = Encode(kMac, kSerial, material);
    // The MAC repeats within every layer's key and layers 0 to 3 use up all twelve serial bytes,
    // so flipping one bit anywhere changes at least one cipher key.
    for (std::size_t k = 0; k < kMac.size(); ++k) {
        auto mac = kMac;
        mac[k] ^= 0x01;
        EXPECT_NE(Decode(mac, kSerial, text), material) << "MAC byte " << k;
    }
    for (std::size_t k = 0; k < kSerial.size(); ++k) {
        auto serial = kSerial;
        serial[k] ^= 0x01;
        EXPECT_NE(Decode(kMac, serial, text), material) << "serial byte " << k;
    }
    EXPECT_NE(Decode(kZeroMacAddress, kZeroSerialNumber, text), material);
}

TEST_F(KeyTextCodecTest, ShortTextDecodesWhatIsThere) {
    // RC4 is a stream cipher, so the first 40 bytes decode correctly even though the rest of the
    // text is gone.
    const auto material = RandomBytes(kKeyMaterialSize, 12);
    const auto text = Encode(kMac, kSerial, material);
    const auto decoded =
        Decode(kMac, kSerial, text.substr(0, 81));  // 40 bytes and a lone character
    EXPECT_TRUE(std::equal(material.begin(), material.begin() + 40, decoded.begin()));
    EXPECT_FALSE(std::equal(material.begin() + 40, material.end(), decoded.begin() + 40));
}

TEST_F(KeyTextCodecTest, DecodingKeepsTheTextBehindTheFirst56Bytes) {
    // Encode strips the terminator, so it is added back to make the buffer look like a complete
    // stored text.
    auto buffer = Encode(kMac, kSerial, RandomBytes(kKeyMaterialSize, 13)) + '\0';
    const auto original = buffer;
    DecodeKeyText(block_, kMac, kSerial, buffer);
    EXPECT_EQ(buffer.substr(kDecodedKeyTextSize), original.substr(kDecodedKeyTextSize));
}

TEST_F(KeyTextCodecTest, DecodingStaysInsideASmallUnterminatedBuffer) {
    const auto material = RandomBytes(kKeyMaterialSize, 14);
    const auto text = Encode(kMac, kSerial, material);
    // Twenty characters hold ten bytes. The span ends without a zero and is shorter than
    // kDecodedKeyTextSize, so the codec has to take its limit from the buffer's size alone.
    std::string buffer = text.substr(0, 20);
    DecodeKeyText(block_, kMac, kSerial, buffer);
    EXPECT_EQ(buffer.size(), 20u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 10),
              Bytes(material.begin(), material.begin() + 10));
}

TEST_F(KeyTextCodecTest, EncodingRefusesABufferTooSmallForTheText) {
    // One byte short of the required size, and filled with a visible character so that even a
    // partial write before the refusal would show.
    std::string buffer(kKeyTextBufferSize - 1, 'k');
    const auto original = buffer;
    EXPECT_FALSE(EncodeKeyText(block_, kMac, kSerial, buffer));
    EXPECT_EQ(buffer, original);
}

TEST(KeyTextModeTest, OnlyLAndMAreScrambledModes) {
    EXPECT_EQ(KeyTextModeOf('l'), KeyTextMode::Adapter);
    EXPECT_EQ(KeyTextModeOf('m'), KeyTextMode::ZeroIdentity);
    // The mode letters are case-sensitive: 'L' and 'M' count as plain, just like unrelated
    // characters and zero.
    for (const char other : {'L', 'M', 'k', 'n', '0', '\0', 'H'}) {
        EXPECT_EQ(KeyTextModeOf(other), KeyTextMode::Plain) << other;
    }
}

}  // namespace
}  // namespace hvxwnds
