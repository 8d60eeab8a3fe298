/*
 * Keeps recently used RC4 key schedules so that a repeated key and IV need not be scheduled again.
 * Each entry sits on two circular lists: a hash bucket for finding it and a usage list for
 * choosing which to replace. Links are byte offsets from the start of the block rather than
 * pointers. InitWepKeyCache must run before any lookup.
 */
#include "hvxwnds/wep_key_cache.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "crc32_table.h"

namespace hvxwnds {
namespace {

constexpr std::uint32_t kBucketLinks = offsetof(WepCacheEntry, bucketLinks);
constexpr std::uint32_t kLruLinks = offsetof(WepCacheEntry, lruLinks);

std::uint32_t OffsetOf(const WepKeyCache& block, const WepLink& node) {
    return static_cast<std::uint32_t>(reinterpret_cast<const std::byte*>(&node) -
                                      reinterpret_cast<const std::byte*>(&block));
}

template <typename Node>
Node& NodeAt(WepKeyCache& block, std::uint32_t offset) {
    return *std::launder(reinterpret_cast<Node*>(reinterpret_cast<std::byte*>(&block) + offset));
}

WepLink& BucketAt(WepKeyCache& block, std::uint16_t index) {
    return NodeAt<WepLink>(block, block.bucketArray + index * sizeof(WepLink));
}

// An empty chain points at its own head, so linking and unlinking need no null checks.
void MakeEmptyChain(WepKeyCache& block, WepLink& head) {
    head.next = OffsetOf(block, head);
    head.previous = head.next;
}

// The node's own links are left stale; it has to be reinserted before a chain is walked through
// it.
void Unlink(WepKeyCache& block, WepLink& node) {
    NodeAt<WepLink>(block, node.previous).next = node.next;
    NodeAt<WepLink>(block, node.next).previous = node.previous;
}

void InsertAtHead(WepKeyCache& block, WepLink& head, WepLink& node) {
    const std::uint32_t nodeOffset = OffsetOf(block, node);
    // The old first node must be read before head.next changes. In an empty chain that node is the
    // head itself, whose previous link then becomes the new node.
    node.next = head.next;
    node.previous = OffsetOf(block, head);
    NodeAt<WepLink>(block, head.next).previous = nodeOffset;
    head.next = nodeOffset;
}

bool MatchKeySchedule(const Rc4State& state, std::span<const std::uint8_t> key, WepIv iv) {
    return state.keyLength == key.size() && std::ranges::equal(state.iv, iv) &&
           std::equal(key.begin(), key.end(), state.key.begin());
}

}  // namespace

std::uint16_t InitWepKeyCache(WepKeyCache& block) {
    BuildCrc32Table(block.crcTable);
    block.entryCount = kWepCacheEntryCount;
    block.bucketCount = kWepCacheBucketCount;
    block.bucketArray = offsetof(WepKeyCache, buckets);
    for (std::uint16_t index = 0; index < block.bucketCount; ++index) {
        MakeEmptyChain(block, BucketAt(block, index));
    }
    // The first entry ends up at the back of the list, so misses fill the entries in order.
    MakeEmptyChain(block, block.lru);
    for (auto& entry : block.entries) {
        entry = WepCacheEntry{};
        InsertAtHead(block, block.lru, entry.lruLinks);
    }
    return block.entryCount;
}

std::uint16_t HashKeySchedule(const WepKeyCache& block, std::span<const std::uint8_t> key,
                              WepIv iv) {
    std::uint32_t hash = 0;
    for (std::size_t k = 0; k < key.size(); ++k) {
        // Folds the key from its end into alternating low and high bytes: key 01 02 03 04 05 gives
        // 0x0607, and IV 00 00 09 raises it to 0x0610 before the modulo.
        hash ^= std::uint32_t{key[key.size() - 1 - k]} << (8 * (k & 1));
    }
    hash += std::uint32_t{iv[2]} + iv[1] + iv[0];
    return static_cast<std::uint16_t>((hash & 0xFFFF) % block.bucketCount);
}

// The state is filled on a hit and on a miss; the result only says which it was.
bool LookupKeySchedule(WepKeyCache& block, std::span<const std::uint8_t> key, WepIv iv,
                       Rc4State& state) {
    WepLink& bucket = BucketAt(block, HashKeySchedule(block, key, iv));
    const std::uint32_t bucketOffset = OffsetOf(block, bucket);
    for (std::uint32_t node = bucket.next; node != bucketOffset;) {
        WepCacheEntry& entry = NodeAt<WepCacheEntry>(block, node - kBucketLinks);
        if (MatchKeySchedule(entry.state, key, iv)) {
            Unlink(block, entry.lruLinks);
            InsertAtHead(block, block.lru, entry.lruLinks);
            // The caller gets a copy because running the cipher changes the state, while the
            // cached one must stay at its starting point.
            state = entry.state;
            return true;
        }
        node = entry.bucketLinks.next;
    }

    // The back of the usage list is the least recently used entry.
    WepCacheEntry& victim = NodeAt<WepCacheEntry>(block, block.lru.previous - kLruLinks);
    Unlink(block, victim.lruLinks);
    // Zero marks an entry that was never in a bucket, so no link node may sit at offset 0 of the
    // block.
    if (victim.bucketLinks.next != 0) {
        Unlink(block, victim.bucketLinks);
    }
    Rc4KeySchedule(victim.state, key, iv);
    InsertAtHead(block, block.lru, victim.lruLinks);
    InsertAtHead(block, bucket, victim.bucketLinks);
    state = victim.state;
    return false;
}

}  // namespace hvxwnds
