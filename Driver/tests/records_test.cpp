/*
 * Drives the driver's record reads and writes and the buffer access paths below them, on a started
 * adapter with a simulated card. Each test works inside machine.Run and judges a call by its
 * return value, by the counters and path_busy bits in the adapter's controller, and by what the
 * card logged: commands issued and registers touched. Several tests snapshot the command log or
 * the register accesses first, so that a refusal can be shown to have happened before the hardware
 * was reached. The whole suite runs once for each way the card can be attached.
 */
#include "hvxwnds/records.h"

#include <gtest/gtest.h>

#include "hvxwnds/buffer_access.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_ids.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

class Records : public StartedAdapterTest {
  protected:
    // Only differences between two calls mean anything, since starting the adapter issues commands
    // too.
    std::size_t Commands() const { return machine.card.Inspect().CommandLog().size(); }
};

// A record is a length word, an id word and data, and the length word counts the words after
// itself. The address gives 1 id word + 3 data words = 4, so the whole record takes 2 + 4 * 2 = 10
// bytes.
TEST_P(Records, ReadFitsExactlyOrReportsTheSizeNeeded) {
    machine.Run([&](AdapterContext& adapter) {
        UCHAR record[10];
        USHORT length = 0;
        ASSERT_TRUE(ReadRecord(adapter, RID_OWN_MAC_ADDRESS, record, 10, &length));
        EXPECT_EQ(length, 10);
        EXPECT_EQ(LoadLe16(record), 4);
        EXPECT_EQ(LoadLe16(record + 2), RID_OWN_MAC_ADDRESS);
        EXPECT_EQ(record[4], machine.card.Profile().mac_address[0]);

        // One byte short: the call fails but still reports the full 10, so a caller can retry with
        // the right size.
        EXPECT_FALSE(ReadRecord(adapter, RID_OWN_MAC_ADDRESS, record, 9, &length));
        EXPECT_EQ(length, 10);

        // Five bytes are refused before any command is issued, so the record's real size is not
        // known yet and the reported 6 is only a minimum.
        const std::size_t issued = Commands();
        EXPECT_FALSE(ReadRecord(adapter, RID_OWN_MAC_ADDRESS, record, 5, &length));
        EXPECT_EQ(length, 6);
        EXPECT_EQ(Commands(), issued);

        // A record the card does not have is told apart from a short buffer by the length of 0.
        machine.card.Firmware().RemoveRecord(RID_PHY_TYPE);
        EXPECT_FALSE(ReadRecord(adapter, RID_PHY_TYPE, record, 10, &length));
        EXPECT_EQ(length, 0);
    });
}

// The counters are compared with absolute values, so starting the adapter must not have moved
// them.
TEST_P(Records, OddOffsetsAndLengthsGoByteWise) {
    machine.Run([&](AdapterContext& adapter) {
        const UCHAR data[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        ASSERT_TRUE(WriteBap(adapter, RID_STATION_NAME, 0, data, sizeof data));
        EXPECT_EQ(adapter.controller.odd_length_writes, 1u);
        UCHAR read[6] = {};
        // Six bytes from offset 3 cover bytes 3 to 8, which start and end in the middle of a
        // 16-bit word, so both read counters rise although the length itself is even.
        ASSERT_TRUE(ReadBap(adapter, RID_STATION_NAME, 3, read, sizeof read));
        EXPECT_TRUE(std::equal(read, read + 6, data + 3));
        EXPECT_EQ(adapter.controller.odd_offset_reads, 1u);
        EXPECT_EQ(adapter.controller.odd_length_reads, 1u);
        UCHAR untouched = 0xAB;
        EXPECT_TRUE(ReadBap(adapter, RID_STATION_NAME, 3, &untouched, 0));
        EXPECT_EQ(untouched, 0xAB);
        EXPECT_EQ(adapter.controller.path_busy, 0);
    });
}

TEST_P(Records, PathRefusalsTouchNoRegister) {
    machine.Run([&](AdapterContext& adapter) {
        const UCHAR data[4] = {1, 2, 3, 4};
        UCHAR read[4];
        // The uses of both paths are added up, so the check holds whichever path a call would have
        // picked.
        const ULONG uses = adapter.controller.path_uses[0] + adapter.controller.path_uses[1];
        const auto accesses = machine.card.Inspect().RegisterAccesses();
        EXPECT_FALSE(WriteBap(adapter, RID_STATION_NAME, 1, data, 4));
        EXPECT_TRUE(WriteBap(adapter, RID_STATION_NAME, 0, data, 0));
        // With both bits set no path is free, and then even a read of 0 bytes fails, while the
        // same read succeeds when a path can be had.
        adapter.controller.path_busy = 0x03;
        EXPECT_FALSE(WriteBap(adapter, RID_STATION_NAME, 0, data, 4));
        EXPECT_FALSE(ReadBap(adapter, RID_STATION_NAME, 0, read, 4));
        EXPECT_FALSE(ReadBap(adapter, RID_STATION_NAME, 0, read, 0));
        EXPECT_EQ(machine.card.Inspect().RegisterAccesses(), accesses);
        EXPECT_EQ(adapter.controller.path_uses[0] + adapter.controller.path_uses[1], uses);
        adapter.controller.path_busy = 0x01;
        EXPECT_TRUE(ReadBap(adapter, RID_STATION_NAME, 0, read, 4));
        EXPECT_EQ(adapter.controller.path_busy, 0x01) << "path 1 was taken and given back";
        adapter.controller.path_busy = 0;
    });
}

// With the offset stuck busy the read must give up after about 50,000 scheduler units and clear
// its busy bit; a bit left set would take that path away from later transfers.
TEST_P(Records, PathThatNeverPositionsIsGivenBack) {
    machine.card.Faults().offset_busy_stuck = true;
    machine.Run([&](AdapterContext& adapter) {
        UCHAR read[4];
        const auto start = machine.scheduler.Now();
        EXPECT_FALSE(ReadBap(adapter, RID_STATION_NAME, 0, read, 4));
        EXPECT_NEAR(static_cast<double>(machine.scheduler.Now() - start), 50'000, 100);
        EXPECT_EQ(adapter.controller.path_busy, 0);
    });
}

TEST_P(Records, WriteIsVerifiedThenCommitted) {
    machine.Run([&](AdapterContext& adapter) {
        EXPECT_TRUE(WriteWordRecord(adapter, RID_RTS_THRESHOLD, 500));
        EXPECT_EQ(machine.card.Inspect().Record(RID_RTS_THRESHOLD),
                  (std::vector<std::uint16_t>{500}));

        // The fault makes the check of the written data fail. The data goes through a buffer path
        // without any command, so an unchanged log shows that the commit was not sent, and the
        // card keeps 500.
        machine.card.Faults().unverified_records.insert(RID_RTS_THRESHOLD);
        const std::size_t issued = Commands();
        EXPECT_FALSE(WriteWordRecord(adapter, RID_RTS_THRESHOLD, 600));
        EXPECT_EQ(adapter.controller.record_write_mismatches, 1u);
        EXPECT_EQ(Commands(), issued) << "nothing committed";
        EXPECT_EQ(machine.card.Inspect().Record(RID_RTS_THRESHOLD),
                  (std::vector<std::uint16_t>{500}));
    });
}

TEST_P(Records, WriteRefusesWhatItCannotVerifyOrAGoneCard) {
    machine.Run([&](AdapterContext& adapter) {
        std::vector<UCHAR> record(kRecordReadBackBytes + 2, 0);
        // 256 words follow the length word, so the record takes 2 + 256 * 2 bytes, too many for
        // the read-back check, and it is refused before the first register access.
        StoreLe16(record.data(), 256);  // 514 bytes
        StoreLe16(record.data() + 2, RID_MULTICAST_LIST);
        const auto accesses = machine.card.Inspect().RegisterAccesses();
        EXPECT_FALSE(WriteRecord(adapter, record.data()));
        EXPECT_EQ(machine.card.Inspect().RegisterAccesses(), accesses);

        adapter.card_gone = 1;
        EXPECT_FALSE(WriteWordRecord(adapter, RID_RTS_THRESHOLD, 1));
        EXPECT_EQ(machine.card.Inspect().RegisterAccesses(), accesses);
        adapter.card_gone = 0;
    });
}

INSTANTIATE_TEST_SUITE_P(AccessModes, Records,
                         ::testing::Values(BridgeProfile(), MemoryMappedProfile(), IsaProfile()),
                         [](const auto& info) {
                             // Test names must be unique within a suite, so a further profile that
                             // shares an attachment kind, or falls to the default, needs a name of
                             // its own.
                             switch (info.param.Attachment()) {
                                 case hvw::card::CardAttachment::kBridge:
                                     return "Bridge";
                                 case hvw::card::CardAttachment::kMemoryMapped:
                                     return "Memory";
                                 default:
                                     return "Ports";
                             }
                         });

}  // namespace
}  // namespace hvxwnds::testing
