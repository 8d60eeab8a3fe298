/*
 * Checks the derivation of WEP keys from a passphrase against a second computation in the test
 * itself. The short form yields four 5-byte keys and a default key id from a seeded generator; the
 * long form yields one key from an MD5 digest. Both run over the same list of passphrases, and the
 * empty passphrase has its own tests because the two forms treat it differently.
 */
#include "hvxwnds/passphrase_keys.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace hvxwnds {
namespace {

// The published form of the 5-byte generator, written independently: the passphrase folded into
// a little-endian 4-byte seed, then the multiplier 0x343FD and increment 0x269EC3 stepping it
// twenty times modulo 2^32, each key byte being bits 16 to 23.
std::array<std::uint8_t, 20> PublishedShortKeyBytes(const std::string& passphrase) {
    std::uint8_t seedBytes[4] = {0, 0, 0, 0};
    // Character i is XORed into byte i mod 4: "secret" gives 's'^'e' = 0x16, 'e'^'t' = 0x11, then
    // 0x63 and 0x72, so the seed is 0x72631116.
    for (std::size_t i = 0; i < passphrase.size(); ++i) {
        seedBytes[i & 3] ^= static_cast<std::uint8_t>(passphrase[i]);
    }
    std::uint64_t x =
        seedBytes[0] + 256u * (seedBytes[1] + 256u * (seedBytes[2] + 256u * seedBytes[3]));
    std::array<std::uint8_t, 20> bytes{};
    for (auto& byte : bytes) {
        // The product stays below 2^50, so 64 bits hold it before the reduction. From seed 0 the
        // first state is 0x269EC3 and the first byte 0x26.
        x = (x * 0x343FD + 0x269EC3) % 0x100000000ull;
        byte = static_cast<std::uint8_t>((x / 0x10000) % 256);
    }
    return bytes;
}

std::array<std::uint8_t, 16> PeerMd5OfRepeated(const std::string& passphrase) {
    std::string repeated;
    // Needs a passphrase of at least one character; an empty one would never reach 64 and the loop
    // would not end.
    while (repeated.size() < 64) {
        repeated += passphrase;
    }
    // Cuts the surplus: "secret" repeated 11 times is 66 characters, of which 64 are hashed.
    repeated.resize(64);
    std::array<std::uint8_t, 16> digest{};
    unsigned int length = 0;
    EVP_Digest(repeated.data(), repeated.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

// Lengths fall below, at and above the 4-byte seed and the 64-byte hash input. The last entry
// holds bytes above 0x7F, which are negative where char is signed.
const std::string kPassphrases[] = {
    "a",
    "secret",
    "0123456789",
    std::string(64, 'x'),
    "a passphrase that is much longer than the sixty-four bytes that are hashed for the keys",
    std::string("\x01\xFF\x80 binary", 10),
};

TEST(PassphraseKeysTest, ShortKeysFollowThePublishedGenerator) {
    for (const auto& passphrase : kPassphrases) {
        const auto derived = DeriveShortPassphraseKeys(passphrase);
        const auto expected = PublishedShortKeyBytes(passphrase);
        for (std::size_t k = 0; k < 20; ++k) {
            // The flat generator output fills the keys in turn: byte 13 is byte 3 of key 2.
            EXPECT_EQ(derived.keys[k / 5][k % 5], expected[k]) << passphrase << " byte " << k;
        }
        // The id is zero-based and comes from the low two bits of the first character: 'a' is 0x61
        // and gives 1.
        EXPECT_EQ(derived.defaultKeyId, static_cast<std::uint8_t>(passphrase[0]) & 3) << passphrase;
    }
}

TEST(PassphraseKeysTest, EmptyPassphraseGivesTheGeneratorFromZeroAndKeyOne) {
    const auto derived = DeriveShortPassphraseKeys("");
    const auto expected = PublishedShortKeyBytes("");
    EXPECT_EQ(derived.keys[0][0], expected[0]);
    EXPECT_EQ(derived.keys[3][4], expected[19]);
    // Without a first character the id falls back to 0, which counts as the first key.
    EXPECT_EQ(derived.defaultKeyId, 0);
}

TEST(PassphraseKeysTest, LongKeyIsTheMd5OfThePassphraseRepeatedTo64Bytes) {
    for (const auto& passphrase : kPassphrases) {
        const auto key = DeriveLongPassphraseKey(passphrase);
        ASSERT_TRUE(key.has_value()) << passphrase;
        const auto digest = PeerMd5OfRepeated(passphrase);
        // Compares over the length of the key, so the key must be the leading bytes of the digest.
        EXPECT_TRUE(std::equal(key->begin(), key->end(), digest.begin())) << passphrase;
    }
}

TEST(PassphraseKeysTest, EmptyPassphraseDerivesNoLongKey) {
    EXPECT_FALSE(DeriveLongPassphraseKey("").has_value());
}

}  // namespace
}  // namespace hvxwnds
