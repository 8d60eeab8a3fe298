/*
 * Derives WEP keys from a passphrase in two independent ways. Short keys come from a linear
 * congruential generator seeded with the folded passphrase, long ones from the MD5 digest of the
 * passphrase repeated to 64 bytes.
 */
#include "hvxwnds/passphrase_keys.h"

#include <algorithm>

#include "hvxwnds/md5.h"
#include "secure_zero.h"

namespace hvxwnds {
namespace {

constexpr std::uint32_t kGeneratorMultiplier = 214013;
constexpr std::uint32_t kGeneratorIncrement = 2531011;
constexpr std::size_t kRepeatedPassphraseLength = 64;

std::uint32_t FoldPassphrase(std::string_view passphrase) {
    std::uint32_t seed = 0;
    for (std::size_t i = 0; i < passphrase.size(); ++i) {
        // Byte i lands on byte i % 4 of the seed, so "abcde" XORs 'e' onto 'a' and gives
        // 0x64636204.
        seed ^= std::uint32_t{static_cast<std::uint8_t>(passphrase[i])} << (8 * (i % 4));
    }
    return seed;
}

}  // namespace

ShortPassphraseKeys DeriveShortPassphraseKeys(std::string_view passphrase) {
    ShortPassphraseKeys result{};
    std::uint32_t seed = FoldPassphrase(passphrase);
    for (auto& key : result.keys) {
        for (auto& byte : key) {
            // The seed runs on from one key to the next, so the order of both loops is part of the
            // result.
            seed = seed * kGeneratorMultiplier + kGeneratorIncrement;
            byte = static_cast<std::uint8_t>(seed >> 16);
        }
    }
    // The low two bits of the first character choose the key: 'a' (0x61) gives 1.
    result.defaultKeyId =
        passphrase.empty() ? 0 : static_cast<std::uint8_t>(passphrase.front() & 3);
    return result;
}

std::optional<LongWepKey> DeriveLongPassphraseKey(std::string_view passphrase) {
    // An empty passphrase would make the modulo below divide by zero.
    if (passphrase.empty()) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kRepeatedPassphraseLength> repeated;
    for (std::size_t i = 0; i < repeated.size(); ++i) {
        repeated[i] = static_cast<std::uint8_t>(passphrase[i % passphrase.size()]);
    }
    Md5Context context;
    Md5Init(context);
    Md5Update(context, repeated);
    Md5Digest digest;
    Md5Final(digest, context);

    LongWepKey key;
    std::copy_n(digest.begin(), key.size(), key.begin());
    SecureZero(repeated.data(), repeated.size());
    SecureZero(digest.data(), digest.size());
    return key;
}

}  // namespace hvxwnds
