#pragma once

// WEP keys from a passphrase, the same for the driver and the configuration applet.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hvxwnds {

inline constexpr std::size_t kWepKeyCount = 4;
inline constexpr std::size_t kShortWepKeyLength = 5;
inline constexpr std::size_t kLongWepKeyLength = 13;

using ShortWepKey = std::array<std::uint8_t, kShortWepKeyLength>;
using LongWepKey = std::array<std::uint8_t, kLongWepKeyLength>;

struct ShortPassphraseKeys {
    std::array<ShortWepKey, kWepKeyCount> keys;
    std::uint8_t defaultKeyId;  // 0..3
};

// Four 5-byte keys from a generator seeded with the passphrase folded into 32 bits; the default
// key id is the first passphrase byte AND 3 (0 for an empty passphrase).
ShortPassphraseKeys DeriveShortPassphraseKeys(std::string_view passphrase);

// The 13-byte key for all four slots (default key id 0): the start of the MD5 digest of the
// passphrase repeated to 64 bytes. None for an empty passphrase.
std::optional<LongWepKey> DeriveLongPassphraseKey(std::string_view passphrase);

}  // namespace hvxwnds
