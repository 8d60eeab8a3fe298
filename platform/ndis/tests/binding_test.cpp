// The bound protocol and the miniport's data path: sends held and retried as NDIS does for a
// serialised miniport, one request at a time, receives with TransferData, and the verifier's
// view of completions.

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "bus/bus.h"
#include "ndis/host.h"
#include "ndis/ndis.h"
#include "sim/scheduler.h"
#include "win32/registry.h"

namespace hvw::ndis {
namespace {

constexpr ULONG kTag = 0x41544144;  // "DATA"
constexpr ULONG kOidAnswered = 0xFF000001;
constexpr ULONG kOidPended = 0xFF000002;
constexpr ULONG kOidCompletedInside = 0xFF000003;  // completed before the handler answers PENDING
constexpr ULONG kOidOverrun = 0xFF000004;          // writes one byte past the buffer and claims two

// The miniport's adapter: a transmit queue linked through the packets' reserved areas, a
// one-millisecond timer that finishes everything pended, and the frame it indicates.
struct DataAdapter {
    NDIS_HANDLE handle;
    NDIS_MINIPORT_TIMER timer;
    // Falls with each accepted send and rises as FinishPended completes it; at zero, Send answers
    // RESOURCES.
    int free_slots;
    NDIS_PACKET* queue_head;
    NDIS_PACKET* queue_tail;
    // Belongs to the binding's request, so it may be written only until that query is completed.
    void* pended_buffer;
    ULONG* pended_written;
    bool query_pended;
    bool reset_pended;
    UCHAR frame[32];
    ULONG stored;
};

// Returns a reference into the packet's own reserved bytes, so the same call reads the link and
// sets it. No separate queue nodes are needed.
NDIS_PACKET*& Next(NDIS_PACKET* packet) {
    return *reinterpret_cast<NDIS_PACKET**>(packet->MiniportReserved);
}

void FinishPended(void*, void* context, void*, void*) {
    auto* adapter = static_cast<DataAdapter*>(context);
    // Remembered now because the loop empties the queue, and resources are announced only if a
    // send was really finished.
    const bool any = adapter->queue_head != nullptr;
    while (NDIS_PACKET* packet = adapter->queue_head) {
        // The link is read before the completion call, which gives the packet back to its owner
        // and may end its life.
        adapter->queue_head = Next(packet);
        ++adapter->free_slots;
        NdisMSendComplete(adapter->handle, packet, NDIS_STATUS_SUCCESS);
    }
    // Without this, the next Send would link its packet behind one already given back, and the
    // head would stay null.
    adapter->queue_tail = nullptr;
    if (any) {
        NdisMSendResourcesAvailable(adapter->handle);
    }
    if (adapter->reset_pended) {
        // Cleared before the completion, so a reset that starts from there would not have its flag
        // wiped.
        adapter->reset_pended = false;
        NdisMResetComplete(adapter->handle, NDIS_STATUS_SUCCESS, FALSE);
    }
    if (adapter->query_pended) {
        adapter->query_pended = false;
        const ULONG answer = 0xCAFE;
        // The buffer must be filled before the completion, which makes the binding copy out the
        // result. On a little-endian machine the bytes are FE CA 00 00.
        std::memcpy(adapter->pended_buffer, &answer, sizeof answer);
        *adapter->pended_written = sizeof answer;
        NdisMQueryInformationComplete(adapter->handle, NDIS_STATUS_SUCCESS);
    }
}

NDIS_STATUS Send(void* context, PNDIS_PACKET packet, UINT) {
    auto* adapter = static_cast<DataAdapter*>(context);
    UINT length = 0;
    NdisQueryPacket(packet, nullptr, nullptr, nullptr, &length);
    // Takes no slot and is answered at once, which lets a test see a send finish while others are
    // pended.
    if (length == 0) {
        return NDIS_STATUS_SUCCESS;  // dropped
    }
    // Nothing has been changed yet, so the same packet can be offered again later as if new.
    if (adapter->free_slots == 0) {
        return NDIS_STATUS_RESOURCES;
    }
    --adapter->free_slots;
    // Ends the list that FinishPended walks, since the reserved area may hold anything when the
    // packet arrives.
    Next(packet) = nullptr;
    if (adapter->queue_tail) {
        Next(adapter->queue_tail) = packet;
    } else {
        adapter->queue_head = packet;
    }
    adapter->queue_tail = packet;
    // All sends share one timer, so a single expiry finishes every packet queued by then.
    NdisMSetTimer(&adapter->timer, 1);
    return NDIS_STATUS_PENDING;
}

NDIS_STATUS Query(void* context, ULONG oid, void* buffer, ULONG length, PULONG written,
                  PULONG needed) {
    auto* adapter = static_cast<DataAdapter*>(context);
    *written = 0;
    *needed = 0;
    // Tested before the OID, so a short buffer gets INVALID_LENGTH even for an OID this miniport
    // does not know.
    if (length < sizeof(ULONG)) {
        *needed = sizeof(ULONG);
        return NDIS_STATUS_INVALID_LENGTH;
    }
    // Both pointers lead into the binding's request, which stays alive as long as the query is
    // pended.
    if (oid == kOidPended) {
        adapter->query_pended = true;
        adapter->pended_buffer = buffer;
        adapter->pended_written = written;
        NdisMSetTimer(&adapter->timer, 1);
        return NDIS_STATUS_PENDING;
    }
    if (oid == kOidCompletedInside) {
        // Destroys the binding's request, so the buffer and written pointers must not be touched
        // after this call.
        NdisMQueryInformationComplete(adapter->handle, NDIS_STATUS_SUCCESS);
        return NDIS_STATUS_PENDING;
    }
    if (oid == kOidOverrun) {
        // For a 4-byte query this clears 5 bytes, turning the first guard byte from 0xA5 to 0, and
        // the next line claims 6.
        std::memset(buffer, 0, length + 1);
        *written = length + 2;
        return NDIS_STATUS_SUCCESS;
    }
    if (oid != kOidAnswered) {
        return NDIS_STATUS_INVALID_OID;
    }
    std::memcpy(buffer, &adapter->stored, sizeof adapter->stored);
    *written = sizeof adapter->stored;
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS SetInformation(void* context, ULONG oid, void* buffer, ULONG length, PULONG read,
                           PULONG needed) {
    auto* adapter = static_cast<DataAdapter*>(context);
    *needed = sizeof(ULONG);
    // An unknown OID and a wrong length share one answer here, unlike in Query.
    if (oid != kOidAnswered || length != sizeof(ULONG)) {
        return NDIS_STATUS_INVALID_LENGTH;
    }
    std::memcpy(&adapter->stored, buffer, sizeof adapter->stored);
    *read = sizeof(ULONG);
    return NDIS_STATUS_SUCCESS;
}

// The receive context is the offset of the data in the adapter's frame.
NDIS_STATUS TransferData(PNDIS_PACKET packet, PUINT transferred, void* context,
                         NDIS_HANDLE receive_context, UINT offset, UINT bytes) {
    auto* adapter = static_cast<DataAdapter*>(context);
    *transferred = 0;
    // With context 14 and offset 2 the copy starts at frame byte 16.
    const UINT start = receive_context + offset;
    // The whole range is checked before anything is copied. Context 14 with 18 bytes ends exactly
    // at 32 and passes.
    if (start + bytes > sizeof adapter->frame) {
        return NDIS_STATUS_FAILURE;
    }
    // Fills the chained buffers in turn. The running total doubles as the offset into the frame,
    // and the copy ends early if the chain is shorter than the request.
    for (NDIS_BUFFER* buffer = packet->Private.Head; buffer && bytes > 0; buffer = buffer->Next) {
        void* va = nullptr;
        UINT length = 0;
        NdisQueryBufferSafe(buffer, &va, &length, NormalPagePriority);
        const UINT take = std::min(length, bytes);
        std::memcpy(va, adapter->frame + start + *transferred, take);
        *transferred += take;
        bytes -= take;
    }
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS Initialize(PNDIS_STATUS, PUINT selected, PNDIS_MEDIUM, UINT, NDIS_HANDLE handle,
                       NDIS_HANDLE) {
    *selected = 0;
    void* memory = nullptr;
    if (NdisAllocateMemoryWithTag(&memory, sizeof(DataAdapter), kTag) != NDIS_STATUS_SUCCESS) {
        return NDIS_STATUS_RESOURCES;
    }
    // Pool memory arrives filled with a pattern, so the value initialisation is what makes the
    // queue pointers null and the pended flags false.
    auto* adapter = new (memory) DataAdapter{};
    adapter->handle = handle;
    // Two slots make a third unfinished send the first to meet RESOURCES.
    adapter->free_slots = 2;
    for (UCHAR i = 0; i < sizeof adapter->frame; ++i) {
        // Each byte equals its own offset, so the tests can tell from a copied value where it came
        // from.
        adapter->frame[i] = i;
    }
    // Registers the adapter memory as the context that the other handlers receive as their first
    // or only context argument.
    NdisMSetAttributesEx(handle, adapter, 0, 0, NdisInterfacePci);
    NdisMInitializeTimer(&adapter->timer, handle, FinishPended, adapter);
    return NDIS_STATUS_SUCCESS;
}

void Halt(void* context) {
    BOOLEAN cancelled = FALSE;
    // The timer lives inside the memory freed next, so it has to be cancelled first. Queued sends
    // and a pended query are deliberately left uncompleted for the binding to report.
    NdisMCancelTimer(&static_cast<DataAdapter*>(context)->timer, &cancelled);
    // The length must match the allocation, because the pool compares the two and complains of a
    // difference.
    NdisFreeMemory(context, sizeof(DataAdapter), 0);
}

NDIS_STATUS Reset(PBOOLEAN, void* context) {
    auto* adapter = static_cast<DataAdapter*>(context);
    // The completion comes from FinishPended, so the host sees a reset pending until the timer
    // expires.
    adapter->reset_pended = true;
    NdisMSetTimer(&adapter->timer, 1);
    return NDIS_STATUS_PENDING;
}

NTSTATUS Entry(PDRIVER_OBJECT driver_object, PNDIS_STRING registry_path) {
    NDIS_HANDLE wrapper = 0;
    NdisInitializeWrapper(&wrapper, driver_object, registry_path, nullptr);
    NDIS_MINIPORT_CHARACTERISTICS characteristics{};
    characteristics.MajorNdisVersion = 5;
    characteristics.InitializeHandler = Initialize;
    characteristics.HaltHandler = Halt;
    characteristics.ResetHandler = Reset;
    characteristics.SendHandler = Send;
    characteristics.QueryInformationHandler = Query;
    characteristics.SetInformationHandler = SetInformation;
    characteristics.TransferDataHandler = TransferData;
    return NdisMRegisterMiniport(wrapper, &characteristics, sizeof characteristics);
}

// Packets of the test's own, as a protocol would allocate them.
struct TestPacket {
    NDIS_PACKET packet{};
    NDIS_BUFFER buffer{};
    UCHAR data[16] = {};

    // The length is at most 16, the size of data. The buffer and the packet point into this
    // object, so it must stay where it was built, and outlive its send.
    explicit TestPacket(UINT length) {
        buffer = NDIS_BUFFER{nullptr, data, length, 0};
        NdisChainBufferAtBack(&packet, &buffer);
    }
};

// Hardware that decodes nothing and never interrupts: the data path needs none.
class QuietDevice : public bus::Device {
  public:
    std::vector<bus::Region> Regions() const override { return {}; }
    // All ones is what a read gives when no device answers.
    std::uint16_t Read16(std::size_t, std::uint32_t) override { return 0xFFFF; }
    std::uint8_t Read8(std::size_t, std::uint32_t) override { return 0xFF; }
    void Write16(std::size_t, std::uint32_t, std::uint16_t) override {}
    void Write8(std::size_t, std::uint32_t, std::uint8_t) override {}
    std::uint32_t ReadConfig(std::uint32_t, void*, std::uint32_t) override { return 0; }
    std::uint32_t WriteConfig(std::uint32_t, const void*, std::uint32_t) override { return 0; }
    bool InterruptAsserted() const override { return false; }
    void SetInterruptListener(std::function<void()>) override {}
};

// Each test gets its own host with one running adapter of the miniport above. The tests act
// through Protocol() and finally compare the complaints the host collected.
class Binding : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string key = NetworkAdapterKey(WindowsVersion::kWindowsXp, "DATAMP", 0);
        registry.PutString(key, "Present", "1");
        ASSERT_EQ(host.LoadMiniport({"DATAMP", Entry, 0}), NDIS_STATUS_SUCCESS);
        AdapterDescription description;
        // The device has to be on the bus before AddAdapter, which is given its slot.
        description.slot = bus.Attach(device, {bus::BusKind::kPci, 0xE000, 0xF4000000, 10});
        description.registry_key = key;
        NDIS_STATUS status = NDIS_STATUS_FAILURE;
        adapter = host.AddAdapter(description, &status);
        ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
    }
    ProtocolBinding& Protocol() { return host.Binding(adapter); }
    // Valid only while the adapter is running, since Halt frees the memory this refers to.
    DataAdapter& Miniport() { return *static_cast<DataAdapter*>(host.AdapterContext(adapter)); }
    std::vector<std::string> Violations() const {
        std::vector<std::string> texts;
        for (const Violation& v : host.Violations()) {
            texts.push_back(v.what);
        }
        return texts;
    }

    // The host holds on to the scheduler, registry and bus, so it is declared after them and
    // destroyed before them.
    sim::Scheduler scheduler;
    win32::Registry registry;
    QuietDevice device;
    bus::Bus bus;
    NdisHost host{scheduler, registry, bus, WindowsVersion::kWindowsXp};
    NDIS_HANDLE adapter = 0;
};

TEST_F(Binding, HoldsSendsWhileTheMiniportIsBusyOrOutOfResourcesAndRetriesThemInOrder) {
    TestPacket first(14), second(14), third(14), fourth(14), empty(0);
    // The first send takes one of the two slots, the empty one is answered at once, and the second
    // takes the last slot.
    Protocol().Send(&first.packet);
    Protocol().Send(&empty.packet);
    Protocol().Send(&second.packet);
    Protocol().Send(&third.packet);  // no slot left: RESOURCES, held by NDIS
    EXPECT_EQ(Protocol().SendsInMiniport(), 2u);
    EXPECT_EQ(Protocol().SendCompletions(),
              (std::vector<SendCompletion>{{&empty.packet, NDIS_STATUS_SUCCESS}}));
    // While this handler runs, submitted work is queued, so the fourth packet has not even reached
    // the binding's checks when the count is read.
    host.RunAsHandler(adapter, [&] {
        Protocol().Send(&fourth.packet);  // a protocol sending from inside a handler waits
        EXPECT_EQ(Protocol().SendsInMiniport(), 2u);
    });

    scheduler.Advance(1000);  // the miniport completes both and has room again
    // The third and fourth packets went down only after the first expiry, so they need a timer
    // period of their own.
    scheduler.Advance(1000);
    EXPECT_EQ(Protocol().SendCompletions(),
              (std::vector<SendCompletion>{{&empty.packet, NDIS_STATUS_SUCCESS},
                                           {&first.packet, NDIS_STATUS_SUCCESS},
                                           {&second.packet, NDIS_STATUS_SUCCESS},
                                           {&third.packet, NDIS_STATUS_SUCCESS},
                                           {&fourth.packet, NDIS_STATUS_SUCCESS}}));
    EXPECT_EQ(Protocol().SendsInMiniport(), 0u);

    host.RunAsHandler(adapter, [&] {
        // The packet is no longer in in_miniport_, so this draws a complaint and adds no second
        // completion.
        NdisMSendComplete(adapter, &first.packet, NDIS_STATUS_SUCCESS);  // completed already
    });
    host.HaltAdapter(adapter);
    EXPECT_EQ(Violations(),
              std::vector<std::string>{"send completed for a packet the miniport does not hold"});
}

TEST_F(Binding, GivesBackFailedWhatAHaltLeavesAndWhatComesAfter) {
    TestPacket first(14), second(14), held(14), late(14);
    Protocol().Send(&first.packet);
    Protocol().Send(&second.packet);
    Protocol().Send(&held.packet);
    // The first two packets fill both slots and are lost with the miniport, while the third was
    // held by the binding and comes back failed.
    host.HaltAdapter(adapter);
    // The adapter no longer runs, so this send and the query after it fail without reaching the
    // miniport, and neither counts as a violation.
    Protocol().Send(&late.packet);
    Protocol().Query(kOidAnswered, 4);
    EXPECT_EQ(Protocol().SendCompletions(),
              (std::vector<SendCompletion>{{&held.packet, NDIS_STATUS_FAILURE},
                                           {&late.packet, NDIS_STATUS_FAILURE}}));
    ASSERT_EQ(Protocol().RequestCompletions().size(), 1u);
    EXPECT_EQ(Protocol().RequestCompletions()[0].status, NDIS_STATUS_FAILURE);
    EXPECT_EQ(Violations(), std::vector<std::string>{"halted with 2 sends not completed"});
}

TEST_F(Binding, ComplainsOfAnAnswerPastTheBufferAndOfTooManyBytesWritten) {
    Protocol().Query(kOidOverrun, 4);
    scheduler.Advance(1000);
    ASSERT_EQ(Protocol().RequestCompletions().size(), 1u);
    // The guard bytes are cut off before the record is made, so only the 4 usable bytes appear.
    EXPECT_EQ(Protocol().RequestCompletions()[0].buffer, (std::vector<UCHAR>{0, 0, 0, 0}));
    // The order follows Finish, which checks the guard bytes before the claimed count.
    EXPECT_EQ(Violations(),
              (std::vector<std::string>{"request wrote past its buffer",
                                        "query wrote more bytes than its buffer holds"}));
}

TEST_F(Binding, PassesOneRequestAtATimeAndCompletesEachOnce) {
    // Answered at once, which makes it the single completion seen before time advances; the value
    // it stores is read back by the third request.
    Protocol().Set(kOidAnswered, {0x44, 0x33, 0x22, 0x11});
    Protocol().Query(kOidPended, 4);
    Protocol().Query(kOidAnswered, 4);  // waits for the pended query
    Protocol().Query(kOidAnswered, 2);
    Protocol().Query(kOidCompletedInside, 4);
    Protocol().Query(0xFF0000FF, 4);
    EXPECT_TRUE(Protocol().RequestPending());
    EXPECT_EQ(Protocol().RequestCompletions().size(), 1u);
    scheduler.Advance(1000);
    scheduler.Advance(1000);

    const std::vector<RequestCompletion>& done = Protocol().RequestCompletions();
    ASSERT_EQ(done.size(), 6u);
    EXPECT_EQ(done[0].kind, RequestKind::kSet);
    EXPECT_EQ(done[0].bytes_done, 4u);
    EXPECT_EQ(done[1].oid, kOidPended);
    EXPECT_TRUE(done[1].pended);
    // The bytes of 0xCAFE as a little-endian ULONG, written by the timer after the query had been
    // pended.
    EXPECT_EQ(done[1].data, (std::vector<UCHAR>{0xFE, 0xCA, 0, 0}));
    EXPECT_EQ(done[2].data, (std::vector<UCHAR>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_FALSE(done[2].pended);
    EXPECT_EQ(done[3].status, NDIS_STATUS_INVALID_LENGTH);
    // The 2-byte query was refused for its length, and the miniport reported the 4 bytes it needs.
    EXPECT_EQ(done[3].bytes_needed, 4u);
    // Counts as pended because it finished through the completion call, although that came before
    // the handler returned.
    EXPECT_TRUE(done[4].pended);
    EXPECT_EQ(done[5].status, NDIS_STATUS_INVALID_OID) << "the one behind goes on";
    EXPECT_FALSE(Protocol().RequestPending());

    // No request is outstanding, so each call draws a complaint of its own kind and completes
    // nothing.
    host.RunAsHandler(adapter, [&] {
        NdisMQueryInformationComplete(adapter, NDIS_STATUS_SUCCESS);
        NdisMSetInformationComplete(adapter, NDIS_STATUS_SUCCESS);
    });
    // Left unfinished on purpose: the halt comes before the timer, so the binding still holds it
    // and complains.
    Protocol().Query(kOidPended, 4);
    host.HaltAdapter(adapter);
    EXPECT_EQ(Violations(), (std::vector<std::string>{"query completed without a pended query",
                                                      "set completed without a pended set",
                                                      "halted with a request not completed"}));
}

TEST_F(Binding, HoldsSendsAndRequestsWhileAResetIsPending) {
    TestPacket packet(14);
    BOOLEAN addressing = FALSE;
    ASSERT_EQ(host.ResetAdapter(adapter, &addressing), NDIS_STATUS_PENDING);
    Protocol().Send(&packet.packet);
    Protocol().Query(kOidAnswered, 4);
    // Neither the packet nor the query has been passed down, though the miniport has free slots
    // and no request is pended.
    EXPECT_EQ(Protocol().SendsInMiniport(), 0u);
    EXPECT_TRUE(Protocol().RequestCompletions().empty());
    scheduler.Advance(1000);  // the reset completes; what waited goes on
    EXPECT_EQ(host.ResetCompletions().size(), 1u);
    EXPECT_EQ(Protocol().RequestCompletions().size(), 1u);
    // The packet went down only after the reset finished and now waits for a new timer period,
    // while the query was answered immediately.
    EXPECT_EQ(Protocol().SendsInMiniport(), 1u);
    scheduler.Advance(1000);
    EXPECT_EQ(Protocol().SendCompletions(),
              (std::vector<SendCompletion>{{&packet.packet, NDIS_STATUS_SUCCESS}}));
    host.HaltAdapter(adapter);
    EXPECT_EQ(Violations(), std::vector<std::string>{});
}

TEST_F(Binding, RecordsReceivesAndCopiesTheRestThroughTransferData) {
    // Offset 2 counts from the start of the data, not of the header: 14 + 2 = 16, so bytes 16 to
    // 19 are expected.
    Protocol().TransferOnReceive(2, 4);
    host.RunAsHandler(adapter, [&] {
        DataAdapter& miniport = Miniport();
        // The context 14 tells TransferData where the data starts. Only 8 of its 18 bytes are
        // shown as lookahead, and the rest has to be fetched.
        NdisMEthIndicateReceive(adapter, 14, miniport.frame, 14, miniport.frame + 14, 8, 18);
        NdisMEthIndicateReceiveComplete(adapter);
    });
    ASSERT_EQ(Protocol().Receives().size(), 1u);
    const ReceiveIndication& receive = Protocol().Receives()[0];
    EXPECT_EQ(receive.header.size(), 14u);
    EXPECT_EQ(receive.lookahead, (std::vector<UCHAR>{14, 15, 16, 17, 18, 19, 20, 21}));
    EXPECT_EQ(receive.packet_size, 18u);
    EXPECT_EQ(receive.transfer_status, std::optional<NDIS_STATUS>(NDIS_STATUS_SUCCESS));
    EXPECT_EQ(receive.transferred, (std::vector<UCHAR>{16, 17, 18, 19}));
    EXPECT_EQ(Protocol().ReceiveCompletes(), 1);

    host.HaltAdapter(adapter);
    host.RunAsHandler(adapter, [&] {
        UCHAR header[14] = {};
        // The host turns this away before the binding sees it, so the number of recorded receives
        // stays at 1.
        NdisMEthIndicateReceive(adapter, 0, header, 14, header, 0, 0);
        NdisMEthIndicateReceiveComplete(adapter);
    });
    EXPECT_EQ(Protocol().Receives().size(), 1u);
    EXPECT_EQ(Violations(),
              (std::vector<std::string>{"receive indicated for an adapter that is not running",
                                        "receive complete indicated for an adapter that is not "
                                        "running"}));
}

// The IPv4 side of the stand-in looks at each frame whole, from inside the indication, and
// answers through packets the binding owns.
TEST_F(Binding, HandsReceivedFramesWholeToTheHandlerWhichMaySendFromThere) {
    std::vector<std::vector<UCHAR>> seen;
    Protocol().SetReceiveHandler([&](std::span<const UCHAR> frame) {
        // The span covers a temporary frame that is gone once the indication returns, so the bytes
        // are copied here and again for the send.
        seen.emplace_back(frame.begin(), frame.end());
        // Called inside a running handler, so the packet is only queued and goes to the miniport
        // later.
        Protocol().SendFrame({frame.begin(), frame.end()});
    });
    host.RunAsHandler(adapter, [&] {
        DataAdapter& miniport = Miniport();
        // All 18 data bytes are in the lookahead, so the frame is put together without a transfer.
        NdisMEthIndicateReceive(adapter, 14, miniport.frame, 14, miniport.frame + 14, 18, 18);
        // With 8 of 18 bytes shown, WholeFrame fetches all 18 from frame offset 14 and must arrive
        // at the same result.
        NdisMEthIndicateReceive(adapter, 14, miniport.frame, 14, miniport.frame + 14, 8, 18);
        NdisMEthIndicateReceiveComplete(adapter);
    });
    // 14 header bytes and 18 data bytes make up the miniport's whole 32-byte frame.
    std::vector<UCHAR> whole(32);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        whole[i] = static_cast<UCHAR>(i);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<UCHAR>>{whole, whole}));  // the second through
                                                                       // TransferData
    scheduler.Advance(1000);
    scheduler.Advance(1000);
    // Both replies fit the two slots, so neither meets RESOURCES, and each owned packet is
    // released as it completes.
    ASSERT_EQ(Protocol().SendCompletions().size(), 2u);
    EXPECT_EQ(Protocol().SendCompletions()[0].status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Protocol().SendCompletions()[1].status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Protocol().SendsInMiniport(), 0u);
    host.HaltAdapter(adapter);
    EXPECT_EQ(Violations(), std::vector<std::string>{});
}

}  // namespace
}  // namespace hvw::ndis
