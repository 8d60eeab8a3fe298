/*
 * Exercises the cache that keeps RC4 key schedules for pairs of WEP key and IV. LookupKeySchedule
 * returns true when it finds the pair and false when it has to compute the schedule, which it then
 * stores. The fixture initialises the block before each test, so within a test the order of
 * lookups alone decides what is cached.
 */
#include "hvxwnds/wep_key_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace hvxwnds {
namespace {

using Iv = std::array<std::uint8_t, kWepIvLength>;

constexpr std::array<std::uint8_t, 5> kKey{0x11, 0x22, 0x33, 0x44, 0x55};

// The low 16 bits of n fill the first two bytes, so different small numbers give different IVs;
// IvNumber(5) is {5, 0, 0x40}.
Iv IvNumber(unsigned n) {
    return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0x40};
}

class WepKeyCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(InitWepKeyCache(block_), kWepCacheEntryCount); }

    // This changes the cache as well as asking it: a miss stores the pair, possibly pushing out
    // another, and a hit makes the pair the most recently used.
    bool Lookup(const Iv& iv) {
        Rc4State state;
        return LookupKeySchedule(block_, kKey, iv, state);
    }

    WepKeyCache block_;
};

TEST_F(WepKeyCacheTest, HeaderDescribesTheBlock) {
    EXPECT_EQ(block_.entryCount, 9);
    EXPECT_EQ(block_.bucketCount, 36);
    // The header locates the buckets by their offset from the start of the block, not by a
    // pointer.
    EXPECT_EQ(block_.bucketArray, offsetof(WepKeyCache, buckets));
}

TEST_F(WepKeyCacheTest, RepeatedPairHitsWithTheScheduleJustAfterKeying) {
    const Iv iv = IvNumber(1);
    Rc4State first;
    EXPECT_FALSE(LookupKeySchedule(block_, kKey, iv, first));
    Rc4State expected;
    Rc4KeySchedule(expected, kKey, iv);
    EXPECT_EQ(std::memcmp(&first, &expected, sizeof(Rc4State)), 0);

    // Running the caller's copy must leave the cached schedule as it was.
    for (int k = 0; k < 100; ++k) {
        Rc4Crypt(first);
    }
    Rc4State second;
    EXPECT_TRUE(LookupKeySchedule(block_, kKey, iv, second));
    EXPECT_EQ(std::memcmp(&second, &expected, sizeof(Rc4State)), 0);
}

TEST_F(WepKeyCacheTest, TenthPairReplacesTheLeastRecentlyUsed) {
    for (unsigned n = 0; n < 9; ++n) {
        ASSERT_FALSE(Lookup(IvNumber(n)));
    }
    EXPECT_TRUE(Lookup(IvNumber(0)));  // pair 1 is now the least recently used
    EXPECT_FALSE(Lookup(IvNumber(9)));
    EXPECT_TRUE(Lookup(IvNumber(0)));
    // This miss stores pair 1 again and thereby pushes out pair 2, by now the oldest, which is why
    // the loop below starts at 3.
    EXPECT_FALSE(Lookup(IvNumber(1)));
    for (unsigned n = 3; n < 10; ++n) {
        EXPECT_TRUE(Lookup(IvNumber(n))) << "pair " << n;
    }
}

TEST_F(WepKeyCacheTest, TenPairsInARowForgetTheFirst) {
    for (unsigned n = 0; n < 10; ++n) {
        ASSERT_FALSE(Lookup(IvNumber(n)));
    }
    EXPECT_FALSE(Lookup(IvNumber(0)));
}

TEST_F(WepKeyCacheTest, PairsSharingABucketAreBothFound) {
    // The hash adds the IV bytes, so reordering them keeps the bucket.
    const Iv a{1, 2, 3};
    const Iv b{3, 2, 1};
    ASSERT_EQ(HashKeySchedule(block_, kKey, a), HashKeySchedule(block_, kKey, b));
    EXPECT_FALSE(Lookup(a));
    EXPECT_FALSE(Lookup(b));
    EXPECT_TRUE(Lookup(a));
    EXPECT_TRUE(Lookup(b));
}

TEST_F(WepKeyCacheTest, KeysOfOtherLengthOrBytesAreOtherPairs) {
    const Iv iv = IvNumber(5);
    EXPECT_FALSE(Lookup(iv));
    Rc4State state;
    // Four bytes that match the start of the cached key must not hit, so the key's length is part
    // of the comparison.
    EXPECT_FALSE(LookupKeySchedule(block_, std::span(kKey).first(4), iv, state));
    auto otherKey = kKey;
    otherKey[4] ^= 1;
    EXPECT_FALSE(LookupKeySchedule(block_, otherKey, iv, state));
    // Three pairs fit easily into nine entries, so the first one must still be there.
    EXPECT_TRUE(Lookup(iv));
}

TEST_F(WepKeyCacheTest, InitialisingAgainEmptiesTheCache) {
    EXPECT_FALSE(Lookup(IvNumber(1)));
    InitWepKeyCache(block_);
    EXPECT_FALSE(Lookup(IvNumber(1)));
}

}  // namespace
}  // namespace hvxwnds
