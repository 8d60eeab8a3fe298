// The auxiliary port, flash and production data requests, sent through the host's request path
// to a card with memory.

#include <gtest/gtest.h>

#include <vector>

#include "card/card_memory_map.h"
#include "mac_commands.h"
#include "private_requests.h"
#include "request_client.h"
#include "request_records.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;
using hvw::card::IssuedCommand;

// Both targets lie a little past the start of their area, so a transfer that ignored the offset
// would miss the checked bytes.
constexpr ULONG kFlashTarget = hvw::card::kGeneration2Flash.image + 0x2000;
constexpr ULONG kRamTarget = hvw::card::kRamStart + 0x40;

// Each byte is 7 more than the one before, modulo 256, so seed 3 gives 3, 10, 17. As 7 is odd,
// values repeat only after 256 bytes, and a transfer shifted by a byte or a word shows up.
Bytes Pattern(std::size_t size, UCHAR seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<UCHAR>(seed + i * 7);
    }
    return bytes;
}

// Lays out a record as the requests take it: a little-endian 32-bit address, a 16-bit byte count,
// then the data. The count is cut to 16 bits, so data must stay below 65536 bytes.
Bytes AuxRecord(ULONG address, const Bytes& data) {
    return Concat(Concat(Le32(address), Le16(static_cast<USHORT>(data.size()))), data);
}

// Takes the whole buffer after the header, not just the part reported as done, so bytes the driver
// left alone can be compared too.
Bytes DataOf(const Answer& answer) {
    return {answer.buffer.begin() + AUX_RECORD_DATA_OFFSET, answer.buffer.end()};
}

class AuxRequests : public StartedAdapterTest {
  protected:
    std::size_t Logged() const { return machine.card.Inspect().CommandLog().size(); }
    // Lists the commands issued since an earlier Logged() value. Record reads are left out, so a
    // test can compare the exact sequence of the remaining commands.
    std::vector<USHORT> CodesAfter(std::size_t from) const {
        std::vector<USHORT> codes;
        const auto& log = machine.card.Inspect().CommandLog();
        for (std::size_t i = from; i < log.size(); ++i) {
            if (log[i].code != CMD_ACCESS_READ) {
                codes.push_back(log[i].code);
            }
        }
        return codes;
    }
    // The 0xEE filler stands out from card data, and the size of the filler is also the length
    // requested in the header.
    Answer Read(ULONG address, std::size_t bytes) {
        return Query(machine, OID_MAC_AUX_GET, AuxRecord(address, Bytes(bytes, 0xEE)));
    }
};

TEST_P(AuxRequests, FlashWriteThenAuxReadGivesTheBytesBack) {
    const Answer enabled = Set(machine, OID_MAC_AUX_ENABLE, {});
    EXPECT_EQ(enabled.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(enabled.done, 0u);

    const Bytes data = Pattern(64, 3);
    const std::size_t from = Logged();
    const Answer written = Set(machine, OID_MAC_FLASH_WRITE, AuxRecord(kFlashTarget, data));
    EXPECT_EQ(written.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(written.done, AUX_RECORD_HEADER_BYTES + 64);
    // The download command has to come before the program command; the exact comparison also rules
    // out any extra command between or after them.
    EXPECT_EQ(CodesAfter(from), (std::vector<USHORT>{CMD_DOWNLOAD, CMD_PROGRAM}));
    // Memory is checked directly before the read request, so matching errors in the write and read
    // paths cannot cancel out.
    EXPECT_EQ(machine.card.Inspect().Memory(kFlashTarget, data.size()), data);

    const Answer read = Read(kFlashTarget, data.size());
    EXPECT_EQ(read.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(read.done, AUX_RECORD_HEADER_BYTES + 64);
    EXPECT_EQ(DataOf(read), data);

    EXPECT_EQ(Set(machine, OID_MAC_AUX_DISABLE, {}).status, NDIS_STATUS_SUCCESS);
}

// Plain writes go straight to the address with no command; an odd last byte moves in neither
// direction.
TEST_P(AuxRequests, AuxWritesReachMemoryWithoutCommandsAndMoveWholeWords) {
    ASSERT_EQ(Set(machine, OID_MAC_AUX_ENABLE, {}).status, NDIS_STATUS_SUCCESS);
    const std::size_t from = Logged();
    for (const ULONG oid : {OID_MAC_AUX_WRITE, OID_MAC_AUX_SET, OID_MAC_AUX}) {
        // The seed is the low byte of the OID. Where those bytes differ, data left by the previous
        // request cannot pass for this one.
        const Bytes data = Pattern(7, static_cast<UCHAR>(oid));
        const Answer written = Set(machine, oid, AuxRecord(kRamTarget, data));
        EXPECT_EQ(written.status, NDIS_STATUS_SUCCESS) << oid;
        // The count covers all 7 data bytes although only three words, 6 bytes, reach the card.
        EXPECT_EQ(written.done, AUX_RECORD_HEADER_BYTES + 7) << oid;
        Bytes expected(data.begin(), data.begin() + 6);
        EXPECT_EQ(machine.card.Inspect().Memory(kRamTarget, 6), expected) << oid;

        const Answer read = Query(machine, OID_MAC_AUX, AuxRecord(kRamTarget, Bytes(7, 0xEE)));
        EXPECT_EQ(read.status, NDIS_STATUS_SUCCESS) << oid;
        expected.push_back(0xEE);
        EXPECT_EQ(DataOf(read), expected) << "the odd byte is the caller's";
    }
    EXPECT_TRUE(CodesAfter(from).empty());
}

// The buffer takes 8192 bytes: a longer block never starts a download, and an empty one still
// issues both commands.
TEST_P(AuxRequests, FlashWriteRefusesWhatTheDownloadBufferCannotTake) {
    ASSERT_EQ(Set(machine, OID_MAC_AUX_ENABLE, {}).status, NDIS_STATUS_SUCCESS);
    const Bytes before = machine.card.Inspect().Memory(kFlashTarget, 16);
    std::size_t from = Logged();
    const Answer longest =
        Set(machine, OID_MAC_FLASH_WRITE, AuxRecord(kFlashTarget, Bytes(8194, 1)));
    EXPECT_EQ(longest.status, NDIS_STATUS_FAILURE);
    EXPECT_EQ(longest.done, 0u);
    EXPECT_TRUE(CodesAfter(from).empty());
    EXPECT_EQ(machine.card.Inspect().Memory(kFlashTarget, 16), before);

    from = Logged();
    const Answer empty = Set(machine, OID_MAC_FLASH_WRITE, AuxRecord(kFlashTarget, {}));
    EXPECT_EQ(empty.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(empty.done, AUX_RECORD_HEADER_BYTES);
    EXPECT_EQ(CodesAfter(from), (std::vector<USHORT>{CMD_DOWNLOAD, CMD_PROGRAM}));
    // The download is the second entry from the end, which holds only if nothing, not even a
    // record read, is logged after the program command. Its params[2] is 0 for the empty block.
    EXPECT_EQ(machine.card.Inspect().CommandLog()[Logged() - 2].params[2], 0u);

    // Reading has a different rule from flash writing: the same 8194 bytes are accepted, and the
    // count stops at AUX_RECORD_MAX_BYTES.
    const Answer served = Read(kFlashTarget, 8194);
    EXPECT_EQ(served.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(served.done, AUX_RECORD_MAX_BYTES);
}

INSTANTIATE_TEST_SUITE_P(AccessModes, AuxRequests,
                         ::testing::Values(IsaProfile(), BridgeProfile(), MemoryMappedProfile()),
                         AttachmentName);

class ProductionDataRequests : public ::testing::TestWithParam<std::uint16_t> {
  protected:
    void SetUp() override { ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS); }
    void TearDown() override {
        // Faults are cleared before the halt so that teardown runs against a working card.
        machine.card.Faults() = {};
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty());
    }

    TestMachine machine{OfGeneration(GetParam())};
};

// Both directions take the buffer up to the area's 1024 bytes.
TEST_P(ProductionDataRequests, WrittenAreaReadsBackAtMost1024Bytes) {
    const Bytes area = Pattern(2048, 9);
    // No enable request comes first, unlike in the flash tests: the production data requests open
    // the port themselves.
    const Answer written = Set(machine, OID_MAC_PDA_SET, area);
    EXPECT_EQ(written.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(written.done, 1024u);
    // The area lies at a different place for each flash layout, so the address is looked up by
    // generation.
    const ULONG place = hvw::card::FlashLayoutFor(GetParam()).production_data;
    EXPECT_EQ(machine.card.Inspect().Memory(place, 1024), Bytes(area.begin(), area.begin() + 1024));

    const Answer read = Query(machine, OID_MAC_PDA_GET, Bytes(2048, 0xEE));
    EXPECT_EQ(read.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(read.done, 1024u);
    EXPECT_EQ(read.data, Bytes(area.begin(), area.begin() + 1024));
    EXPECT_EQ(Bytes(read.buffer.begin() + 1024, read.buffer.end()), Bytes(1024, 0xEE));
    // Five bytes hold two whole words, so four bytes come from the card and the fifth keeps the
    // caller's 0xEE.
    EXPECT_EQ(Query(machine, OID_MAC_PDA, Bytes(5, 0xEE)).data,
              (Bytes{area[0], area[1], area[2], area[3], 0xEE}));
}

TEST_P(ProductionDataRequests, APortThatNeverSettlesFailsEveryRequestOnIt) {
    machine.card.Faults().aux_port_never_settles = true;
    // A copy taken beforehand shows that the failed write left the area as it was.
    const Bytes before =
        machine.card.Inspect().Memory(hvw::card::FlashLayoutFor(GetParam()).production_data, 16);
    for (const ULONG oid : {OID_MAC_AUX_ENABLE, OID_MAC_AUX_DISABLE, OID_MAC_PDA_SET}) {
        const Answer answer = Set(machine, oid, Bytes(16, 0x55));
        EXPECT_EQ(answer.status, NDIS_STATUS_FAILURE) << oid;
        EXPECT_EQ(answer.done, 0u) << oid;
    }
    const Answer read = Query(machine, OID_MAC_PDA_GET, Bytes(16, 0xEE));
    EXPECT_EQ(read.status, NDIS_STATUS_FAILURE);
    EXPECT_EQ(read.done, 0u);
    EXPECT_EQ(read.buffer, Bytes(16, 0xEE));
    EXPECT_EQ(
        machine.card.Inspect().Memory(hvw::card::FlashLayoutFor(GetParam()).production_data, 16),
        before);
}

INSTANTIATE_TEST_SUITE_P(Generations, ProductionDataRequests, ::testing::Values(1, 2),
                         [](const auto& info) {
                             return "Generation" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace hvxwnds::testing
