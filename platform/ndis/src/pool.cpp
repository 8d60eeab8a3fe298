/*
 * Allocates tagged memory blocks, can make chosen allocations fail, and checks length and wiping
 * when a block is freed. Every block is found again by its address, which is also what the caller
 * holds.
 */
#include "pool.h"

#include <algorithm>
#include <cstring>

namespace hvw::ndis {
namespace {

constexpr unsigned char kFreshPoolPattern = 0xCD;

}  // namespace

// Takes the lowest byte first, so 0x41544144 gives 0x44, 0x41, 0x54, 0x41 and reads "DATA".
std::string TagText(ULONG tag) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += static_cast<char>((tag >> (8 * i)) & 0xFF);
    }
    return text;
}

Pool::~Pool() = default;

bool Pool::ShouldFail(ULONG tag) {
    // A matching tag fails every time and leaves the countdown below untouched.
    if (knobs_.fail_allocation_tag && *knobs_.fail_allocation_tag == tag) {
        return true;
    }
    if (!knobs_.fail_allocation) {
        return false;
    }
    // The knob is the number of allocations to let through first: with 2, two succeed, the third
    // fails, and the reset lets later ones succeed again.
    if (*knobs_.fail_allocation == 0) {
        knobs_.fail_allocation.reset();
        return true;
    }
    --*knobs_.fail_allocation;
    return false;
}

NDIS_STATUS Pool::Allocate(void** address, UINT length, ULONG tag) {
    *address = nullptr;
    // A zero length is refused before ShouldFail runs, so it does not use up the countdown.
    if (length == 0 || ShouldFail(tag)) {
        return NDIS_STATUS_FAILURE;
    }
    Block block{std::make_unique<unsigned char[]>(length), length, tag, next_sequence_++};
    std::memset(block.bytes.get(), kFreshPoolPattern, length);
    *address = block.bytes.get();
    blocks_.emplace(*address, std::move(block));
    return NDIS_STATUS_SUCCESS;
}

void Pool::Free(void* address, UINT length) {
    const auto found = blocks_.find(address);
    if (found == blocks_.end()) {
        complain_("freed memory that was not allocated from the pool");
        return;
    }
    // This refers into the map, so the erase has to stay last.
    const Block& block = found->second;
    if (block.length != length) {
        complain_("freed '" + TagText(block.tag) + "' block of " + std::to_string(block.length) +
                  " bytes with length " + std::to_string(length));
    }
    // Tests the recorded length, not the caller's, which may be wrong.
    const bool wiped = std::all_of(block.bytes.get(), block.bytes.get() + block.length,
                                   [](unsigned char b) { return b == 0; });
    if (wiped_tags_.contains(block.tag) && !wiped) {
        complain_("freed '" + TagText(block.tag) + "' block without wiping it");
    }
    blocks_.erase(found);
}

std::vector<LiveAllocation> Pool::Live() const {
    std::vector<const Block*> blocks;
    for (const auto& entry : blocks_) {
        blocks.push_back(&entry.second);
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const Block* a, const Block* b) { return a->sequence < b->sequence; });
    std::vector<LiveAllocation> live;
    for (const Block* block : blocks) {
        live.push_back({block->tag, block->length});
    }
    return live;
}

}  // namespace hvw::ndis
