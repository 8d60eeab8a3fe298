#pragma once

// The 4000-byte block shared by the WEP engine and the key text codec: the CRC-32 table and a
// least-recently-used cache of RC4 key schedules with a hash index. Links between the block's
// nodes are byte offsets from the start of the block, not host pointers, so the block has the
// same size and layout on every host and can be copied or moved as a whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "hvxwnds/rc4.h"

namespace hvxwnds {

inline constexpr std::size_t kWepKeyCacheSize = 4000;

// Offsets of the neighbouring nodes. A chain head with no entries points at itself; an entry in
// no bucket has both bucket links 0 (offset 0 is the list head, which is never in a bucket).
struct WepLink {
    std::uint32_t next;
    std::uint32_t previous;
};

struct WepCacheEntry {
    WepLink bucketLinks;
    WepLink lruLinks;
    Rc4State state;  // as right after the key schedule: i = j = 0
};

inline constexpr std::size_t kWepCacheHeaderSize =
    sizeof(WepLink) + sizeof(std::uint32_t) + 2 * sizeof(std::uint16_t);
inline constexpr std::size_t kCrc32TableSize = 256;
inline constexpr std::size_t kWepCacheBucketsPerEntry = 4;
inline constexpr std::size_t kWepCacheEntryCount =
    (kWepKeyCacheSize - kWepCacheHeaderSize - kCrc32TableSize * sizeof(std::uint32_t)) /
    (sizeof(WepCacheEntry) + kWepCacheBucketsPerEntry * sizeof(WepLink));
inline constexpr std::size_t kWepCacheBucketCount = kWepCacheBucketsPerEntry * kWepCacheEntryCount;
inline constexpr std::size_t kWepCacheSlack =
    kWepKeyCacheSize - kWepCacheHeaderSize - kCrc32TableSize * sizeof(std::uint32_t) -
    kWepCacheEntryCount * sizeof(WepCacheEntry) - kWepCacheBucketCount * sizeof(WepLink);

struct WepKeyCache {
    WepLink lru;                // most recently used entry first
    std::uint32_t bucketArray;  // offset of buckets
    std::uint16_t bucketCount;
    std::uint16_t entryCount;
    std::array<std::uint32_t, kCrc32TableSize> crcTable;
    std::array<WepCacheEntry, kWepCacheEntryCount> entries;
    std::array<WepLink, kWepCacheBucketCount> buckets;
    std::array<std::uint8_t, kWepCacheSlack> unused;
};

static_assert(sizeof(Rc4State) == 278);
static_assert(sizeof(WepCacheEntry) == 296);
static_assert(kWepCacheEntryCount == 9 && kWepCacheBucketCount == 36);
static_assert(sizeof(WepKeyCache) == kWepKeyCacheSize);
// A 4000-byte allocation becomes a block by placement new, and a block copies as plain bytes.
static_assert(std::is_trivially_copyable_v<WepKeyCache> && std::is_standard_layout_v<WepKeyCache>);
static_assert(offsetof(WepKeyCache, bucketArray) == 8);
static_assert(offsetof(WepKeyCache, bucketCount) == 12);
static_assert(offsetof(WepKeyCache, entryCount) == 14);
static_assert(offsetof(WepKeyCache, crcTable) == 16);
static_assert(offsetof(WepKeyCache, entries) == 1040);
static_assert(offsetof(WepKeyCache, buckets) == 3704);

// Builds the CRC-32 table, links every entry into the list and empties the buckets. Returns the
// entry count. May be run again to empty the cache.
std::uint16_t InitWepKeyCache(WepKeyCache& block);

std::uint16_t HashKeySchedule(const WepKeyCache& block, std::span<const std::uint8_t> key,
                              WepIv iv);

// Copies the schedule for key and IV into state, scheduling it into the least recently used
// entry on a miss. Returns true on a hit.
bool LookupKeySchedule(WepKeyCache& block, std::span<const std::uint8_t> key, WepIv iv,
                       Rc4State& state);

}  // namespace hvxwnds
