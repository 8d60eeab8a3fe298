/*
 * Declares the bookkeeping for packet and buffer pools, which are kept in two separate maps keyed
 * by handle. Handles come from a callback supplied by the owner, and misuse is reported through
 * another, so the class decides neither how handles are numbered nor what a complaint leads to.
 * Destroying the object frees whatever is still live without complaining; Live must be asked
 * first.
 */
#pragma once

// Packet and buffer pools as a verifier keeps them: every pool, packet and buffer is known, fresh
// packets carry a pattern in their reserved areas, and frees are checked.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ndis/host_records.h"
#include "ndis/ndis_packet.h"

namespace hvw::ndis {

class PacketPools {
  public:
    using Complaint = std::function<void(std::string)>;
    using NewHandle = std::function<NDIS_HANDLE()>;

    PacketPools(Complaint complain, NewHandle new_handle)
        : complain_(std::move(complain)), new_handle_(std::move(new_handle)) {}

    NDIS_STATUS AllocatePacketPool(NDIS_HANDLE* pool, UINT descriptors, UINT protocol_reserved);
    void FreePacketPool(NDIS_HANDLE pool);
    NDIS_STATUS AllocatePacket(NDIS_PACKET** packet, NDIS_HANDLE pool);
    void FreePacket(NDIS_PACKET* packet);
    bool IsLivePacket(const NDIS_PACKET* packet) const;

    NDIS_STATUS AllocateBufferPool(NDIS_HANDLE* pool, UINT descriptors);
    void FreeBufferPool(NDIS_HANDLE pool);
    NDIS_STATUS AllocateBuffer(NDIS_BUFFER** buffer, NDIS_HANDLE pool, void* address, UINT length);
    void FreeBuffer(NDIS_BUFFER* buffer);

    std::vector<LiveAllocation> Live() const;

  private:
    struct PacketPool {
        UINT capacity = 0;
        UINT protocol_reserved = 0;
        // Keyed by the address the caller holds, while the value owns the raw storage behind it.
        // The keys stay valid because the arrays never move.
        std::map<const NDIS_PACKET*, std::unique_ptr<std::max_align_t[]>> packets;
    };
    struct BufferPool {
        UINT capacity = 0;
        std::map<const NDIS_BUFFER*, std::unique_ptr<NDIS_BUFFER>> buffers;
    };

    Complaint complain_;
    NewHandle new_handle_;
    std::map<NDIS_HANDLE, PacketPool> packet_pools_;
    std::map<NDIS_HANDLE, BufferPool> buffer_pools_;
};

}  // namespace hvw::ndis
