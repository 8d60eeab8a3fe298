// Packets, buffers and their pools: the chain walks the driver's send path relies on, and what
// the verifier says about their use.

#include <gtest/gtest.h>

#include <cstdint>

#include "bus/bus.h"
#include "ndis/host.h"
#include "ndis/ndis.h"
#include "sim/scheduler.h"
#include "win32/registry.h"

namespace hvw::ndis {
namespace {

class Packets : public ::testing::Test {
  protected:
    std::vector<std::string> Violations() const {
        std::vector<std::string> texts;
        for (const Violation& v : host.Violations()) {
            texts.push_back(v.what);
        }
        return texts;
    }
    // Each entry is the allocation's description followed by its length, such as "packet pool 2",
    // which is the form the tests compare against.
    std::vector<std::string> Live() const {
        std::vector<std::string> texts;
        for (const LiveAllocation& live : host.LiveAllocations()) {
            texts.push_back(live.what + " " + std::to_string(live.length));
        }
        return texts;
    }

    // Declaration order matters: the host is constructed from the three members above it, so it
    // must stay last, and it is then destroyed first.
    sim::Scheduler scheduler;
    win32::Registry registry;
    bus::Bus bus;
    NdisHost host{scheduler, registry, bus, WindowsVersion::kWindowsXp};
};

TEST_F(Packets, ChainsAndQueriesBuffersInOrder) {
    static_assert(sizeof(NDIS_PACKET::MiniportReserved) == 2 * sizeof(void*));
    // Three whole pages, aligned to a page, so that the offsets used below fall on known sides of
    // the page boundaries.
    alignas(4096) static constexpr unsigned char kFrame[3 * 4096] = {};
    // The buffer calls take a writable address, but the array is constant: nothing may write
    // through these buffers.
    auto* page = const_cast<unsigned char*>(kFrame);
    // A failed ASSERT leaves only this lambda, so the checks after RunInDriver still run.
    host.RunInDriver([&] {
        NDIS_STATUS status = NDIS_STATUS_FAILURE;
        NDIS_HANDLE packets = 0;
        NDIS_HANDLE buffers = 0;
        NdisAllocatePacketPool(&status, &packets, 1, 0);
        ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
        NdisAllocateBufferPool(&status, &buffers, 3);
        ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
        NDIS_PACKET* packet = nullptr;
        NdisAllocatePacket(&status, &packet, packets);
        ASSERT_EQ(status, NDIS_STATUS_SUCCESS);

        // All four outputs start as junk, to prove that an empty packet clears each of them
        // instead of leaving them alone.
        NDIS_BUFFER* none = reinterpret_cast<NDIS_BUFFER*>(1);
        void* address = page;
        UINT first_length = 1;
        UINT total = 1;
        NdisGetFirstBufferFromPacket(packet, &none, &address, &first_length, &total);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(address, nullptr);
        EXPECT_EQ(first_length + total, 0u);

        NDIS_BUFFER* header = nullptr;
        NDIS_BUFFER* body = nullptr;
        NDIS_BUFFER* trailer = nullptr;
        // Bytes 4090 to 4099 put 6 bytes on the first page and 4 on the second, so this one buffer
        // counts as two physical pieces.
        NdisAllocateBuffer(&status, &body, buffers, page + 4090, 10);  // across a page boundary
        NdisAllocateBuffer(&status, &trailer, buffers, page + 8192, 0);
        NdisAllocateBuffer(&status, &header, buffers, page, 14);
        ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
        // The order of chaining differs from the order of allocation: two appends and one insert
        // at the front give header, body, trailer.
        NdisChainBufferAtBack(packet, body);
        NdisChainBufferAtBack(packet, trailer);
        NdisChainBufferAtFront(packet, header);

        UINT physical = 0;
        UINT count = 0;
        NDIS_BUFFER* first = nullptr;
        NdisQueryPacket(packet, &physical, &count, &first, &total);
        // The header adds 1 page, the body 2 and the empty trailer 0, although the trailer still
        // counts as a buffer. The total length is 14 + 10 + 0 = 24.
        EXPECT_EQ(physical, 3u);
        EXPECT_EQ(count, 3u);
        EXPECT_EQ(first, header);
        EXPECT_EQ(total, 24u);
        NdisQueryPacket(packet, nullptr, nullptr, nullptr, &total);  // outputs may be left out
        EXPECT_EQ(total, 24u);

        std::vector<std::pair<void*, UINT>> walked;
        // The same variable is both input and output, so each step advances in place, and the null
        // after the last buffer ends the loop.
        for (NDIS_BUFFER* buffer = first; buffer; NdisGetNextBuffer(buffer, &buffer)) {
            void* va = nullptr;
            UINT length = 0;
            NdisQueryBufferSafe(buffer, &va, &length, NormalPagePriority);
            walked.emplace_back(va, length);
        }
        EXPECT_EQ(walked, (std::vector<std::pair<void*, UINT>>{
                              {page, 14}, {page + 4090, 10}, {page + 8192, 0}}));

        NDIS_BUFFER* taken = nullptr;
        // Unchaining also clears the buffer's own Next, so the header no longer leads into the
        // rest of the chain.
        NdisUnchainBufferAtFront(packet, &taken);
        EXPECT_EQ(taken, header);
        EXPECT_EQ(taken->Next, nullptr);
        NdisGetFirstBufferFromPacketSafe(packet, &first, &address, &first_length, &total,
                                         NormalPagePriority);
        EXPECT_EQ(first, body);
        EXPECT_EQ(address, page + 4090);
        EXPECT_EQ(first_length, 10u);
        EXPECT_EQ(total, 10u) << "counts follow the chain";

        // Both values are set before either is read, which shows that they don't overwrite each
        // other in the packet.
        NDIS_SET_PACKET_STATUS(packet, NDIS_STATUS_RESOURCES);
        NDIS_SET_PACKET_HEADER_SIZE(packet, 14);
        EXPECT_EQ(NDIS_GET_PACKET_STATUS(packet), NDIS_STATUS_RESOURCES);
        EXPECT_EQ(NDIS_GET_PACKET_HEADER_SIZE(packet), 14u);

        // Freeing a packet doesn't free its buffers, and the header has left the chain anyway, so
        // each is freed by hand. Pools go last, since a pool freed ahead of its packets is
        // reported as a violation.
        for (NDIS_BUFFER* buffer : {header, body, trailer}) {
            NdisFreeBuffer(buffer);
        }
        NdisFreePacket(packet);
        NdisFreeBufferPool(buffers);
        NdisFreePacketPool(packets);
    });
    EXPECT_EQ(Violations(), std::vector<std::string>{});
    EXPECT_EQ(Live(), std::vector<std::string>{});
}

TEST_F(Packets, PoolsHoldWhatTheyWereSizedForAndFreesAreChecked) {
    // Declared outside the lambda because the second driver run frees these pools.
    NDIS_HANDLE packets = 0;
    NDIS_HANDLE buffers = 0;
    host.RunInDriver([&] {
        NDIS_STATUS status = NDIS_STATUS_FAILURE;
        // Room for two packets, each with 24 bytes of protocol area.
        NdisAllocatePacketPool(&status, &packets, 2, 24);
        NDIS_PACKET* first = nullptr;
        NDIS_PACKET* second = nullptr;
        NDIS_PACKET* third = nullptr;
        NdisAllocatePacket(&status, &first, packets);
        NdisAllocatePacket(&status, &second, packets);
        ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
        NdisAllocatePacket(&status, &third, packets);
        // Running out is an ordinary failure: the status says so, the pointer is null and no
        // violation is recorded below.
        EXPECT_EQ(status, NDIS_STATUS_RESOURCES);
        EXPECT_EQ(third, nullptr);
        EXPECT_NE(first->MiniportReserved[0], 0) << "fresh packets are not zeroed";
        std::memset(first->ProtocolReserved, 0, 24);  // the protocol's area is as long as asked
        // The fill pattern covers the reserved areas but not the chain head, so a fresh packet
        // starts with an empty chain. The 24-byte clear above doesn't establish this.
        EXPECT_EQ(first->Private.Head, nullptr);

        NdisAllocateBufferPool(&status, &buffers, 1);
        NDIS_BUFFER* buffer = nullptr;
        unsigned char data[4] = {};
        NdisAllocateBuffer(&status, &buffer, buffers, data, sizeof data);

        NdisFreePacket(first);
        // A repeated free is recorded and execution goes on, so one run can collect all three
        // mistakes, the last being a handle no pool was given.
        NdisFreePacket(first);
        NdisFreeBuffer(buffer);
        NdisFreeBuffer(buffer);
        NdisFreePacketPool(0x7777);
    });
    EXPECT_EQ(Violations(),
              (std::vector<std::string>{"freed a packet that was not allocated",
                                        "freed a buffer that was not allocated",
                                        "freed a packet pool that was not allocated"}));
    // The bad frees took nothing else with them: the second packet and both pools are still live,
    // while the first packet and the buffer are gone.
    EXPECT_EQ(Live(), (std::vector<std::string>{"packet pool 2", "packet 1", "buffer pool 1"}));
    host.RunInDriver([&] {
        // The second packet is still out, hence "1 left". The pool is released all the same and
        // takes that packet with it, leaving nothing live.
        NdisFreePacketPool(packets);
        NdisFreeBufferPool(buffers);
    });
    // The buffer pool is freed afterwards, yet this is still the last message, because its only
    // buffer had already been returned.
    EXPECT_EQ(Violations().back(), "freed a packet pool before its packets (1 left)");
    EXPECT_EQ(Live(), std::vector<std::string>{});
}

}  // namespace
}  // namespace hvw::ndis
