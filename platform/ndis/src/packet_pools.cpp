/*
 * Hands out packet and buffer descriptors from counted pools and reports misuse through a
 * complaint callback instead of stopping the run. A pool must exist before anything is allocated
 * from it, and its capacity limits how many of its objects are live at once. Each object's storage
 * sits in its pool's map under its own address, so erasing the entry is what frees it. Packets and
 * buffers follow the same path, except that packets get a variable size and a patterned reserved
 * area.
 */
#include "packet_pools.h"

#include <algorithm>
#include <cstring>

namespace hvw::ndis {
namespace {

// Nonzero, so code that counts on zeroed reserved areas reads visibly wrong values.
constexpr unsigned char kFreshPattern = 0xCD;

}  // namespace

NDIS_STATUS PacketPools::AllocatePacketPool(NDIS_HANDLE* pool, UINT descriptors,
                                            UINT protocol_reserved) {
    *pool = 0;
    if (descriptors == 0) {
        return NDIS_STATUS_RESOURCES;
    }
    *pool = new_handle_();
    packet_pools_[*pool] = PacketPool{descriptors, protocol_reserved, {}};
    return NDIS_STATUS_SUCCESS;
}

void PacketPools::FreePacketPool(NDIS_HANDLE handle) {
    const auto pool = packet_pools_.find(handle);
    if (pool == packet_pools_.end()) {
        complain_("freed a packet pool that was not allocated");
        return;
    }
    // Leftover packets are only reported here. The erase below still destroys them with the pool,
    // so pointers to them dangle and a later FreePacket on one draws its own complaint.
    if (!pool->second.packets.empty()) {
        complain_("freed a packet pool before its packets (" +
                  std::to_string(pool->second.packets.size()) + " left)");
    }
    packet_pools_.erase(pool);
}

NDIS_STATUS PacketPools::AllocatePacket(NDIS_PACKET** packet, NDIS_HANDLE handle) {
    *packet = nullptr;
    const auto pool = packet_pools_.find(handle);
    if (pool == packet_pools_.end()) {
        complain_("packet allocated from a pool that does not exist");
        return NDIS_STATUS_FAILURE;
    }
    // Capacity counts live packets, not allocations made: a pool of 2 refuses a third packet until
    // one is freed. A full pool is a normal answer and draws no complaint.
    if (pool->second.packets.size() >= pool->second.capacity) {
        return NDIS_STATUS_RESOURCES;
    }
    // The protocol's reserved area is the tail of the packet, so the size is its offset plus the
    // length given to the pool, with at least one byte.
    const std::size_t bytes =
        offsetof(NDIS_PACKET, ProtocolReserved) + std::max<UINT>(pool->second.protocol_reserved, 1);
    // Rounds up to whole max_align_t units so the block is aligned for any ordinary type. With
    // 16-byte units, 100 bytes become (100 + 15) / 16 = 7 units, or 112 bytes.
    auto block = std::make_unique<std::max_align_t[]>((bytes + sizeof(std::max_align_t) - 1) /
                                                      sizeof(std::max_align_t));
    // The fill must come before Private is cleared below; the other way round it would overwrite
    // the header the packet functions read.
    std::memset(block.get(), kFreshPattern, bytes);
    auto* fresh = reinterpret_cast<NDIS_PACKET*>(block.get());
    fresh->Private = NDIS_PACKET_PRIVATE{};
    fresh->Private.Pool = handle;
    // Moving the unique_ptr does not move the block, so fresh still points at it afterwards.
    pool->second.packets.emplace(fresh, std::move(block));
    *packet = fresh;
    return NDIS_STATUS_SUCCESS;
}

void PacketPools::FreePacket(NDIS_PACKET* packet) {
    for (auto& [handle, pool] : packet_pools_) {
        // Erase compares addresses only and never reads through the pointer, so a stale or foreign
        // one is harmless here and ends in the complaint below.
        if (pool.packets.erase(packet) != 0) {
            return;
        }
    }
    complain_("freed a packet that was not allocated");
}

bool PacketPools::IsLivePacket(const NDIS_PACKET* packet) const {
    for (const auto& [handle, pool] : packet_pools_) {
        if (pool.packets.contains(packet)) {
            return true;
        }
    }
    return false;
}

NDIS_STATUS PacketPools::AllocateBufferPool(NDIS_HANDLE* pool, UINT descriptors) {
    *pool = 0;
    if (descriptors == 0) {
        return NDIS_STATUS_RESOURCES;
    }
    *pool = new_handle_();
    buffer_pools_[*pool] = BufferPool{descriptors, {}};
    return NDIS_STATUS_SUCCESS;
}

void PacketPools::FreeBufferPool(NDIS_HANDLE handle) {
    const auto pool = buffer_pools_.find(handle);
    if (pool == buffer_pools_.end()) {
        complain_("freed a buffer pool that was not allocated");
        return;
    }
    if (!pool->second.buffers.empty()) {
        complain_("freed a buffer pool before its buffers (" +
                  std::to_string(pool->second.buffers.size()) + " left)");
    }
    buffer_pools_.erase(pool);
}

NDIS_STATUS PacketPools::AllocateBuffer(NDIS_BUFFER** buffer, NDIS_HANDLE handle, void* address,
                                        UINT length) {
    *buffer = nullptr;
    const auto pool = buffer_pools_.find(handle);
    if (pool == buffer_pools_.end()) {
        complain_("buffer allocated from a pool that does not exist");
        return NDIS_STATUS_FAILURE;
    }
    if (pool->second.buffers.size() >= pool->second.capacity) {
        return NDIS_STATUS_RESOURCES;
    }
    auto fresh = std::make_unique<NDIS_BUFFER>(NDIS_BUFFER{nullptr, address, length, handle});
    *buffer = fresh.get();
    // std::move is only a cast, so fresh.get() still yields the address whichever argument is
    // evaluated first.
    pool->second.buffers.emplace(fresh.get(), std::move(fresh));
    return NDIS_STATUS_SUCCESS;
}

void PacketPools::FreeBuffer(NDIS_BUFFER* buffer) {
    for (auto& [handle, pool] : buffer_pools_) {
        if (pool.buffers.erase(buffer) != 0) {
            return;
        }
    }
    complain_("freed a buffer that was not allocated");
}

// Records carry tag 0, as these objects have none. The length field holds the capacity for a pool,
// 1 for a packet and the described byte count for a buffer.
std::vector<LiveAllocation> PacketPools::Live() const {
    std::vector<LiveAllocation> live;
    for (const auto& [handle, pool] : packet_pools_) {
        live.push_back({0, pool.capacity, "packet pool"});
        for (std::size_t i = 0; i < pool.packets.size(); ++i) {
            live.push_back({0, 1, "packet"});
        }
    }
    for (const auto& [handle, pool] : buffer_pools_) {
        live.push_back({0, pool.capacity, "buffer pool"});
        for (const auto& [address, buffer] : pool.buffers) {
            live.push_back({0, buffer->Length, "buffer"});
        }
    }
    return live;
}

}  // namespace hvw::ndis
