/*
 * Exercises the buffer access paths through the host's registers: select a record or frame id, set
 * an offset, wait until the path is positioned, then move data. CMD_ACCESS_READ fills a record's
 * buffer and CMD_ACCESS_WRITE commits what the host put there, so a buffer can differ from the
 * committed record in between. The parameterised cases run on path 0 and again on path 1, and the
 * last test uses both together to show that they keep separate positions.
 */
#include "card/card_timing.h"
#include "card_fixture.h"
#include "record_ids.h"

namespace hvw::card::testing {
namespace {

class AccessPath : public CardFixture, public ::testing::WithParamInterface<int> {
  protected:
    int path() const { return GetParam(); }
};

TEST_P(AccessPath, RecordReadDeliversTheRidRecordLayout) {
    card.Firmware().SetRecord(RID_STATION_IDENTITY, {0x33, 1, 2, 3});
    EXPECT_EQ(Command(CMD_ACCESS_READ, RID_STATION_IDENTITY), CMD_ACCESS_READ);
    ASSERT_TRUE(Position(path(), RID_STATION_IDENTITY, 0));
    // The leading 5 counts the words after it: the id and four data words. Six words are 12 bytes,
    // hence the offset checked next.
    EXPECT_EQ(ReadWords(path(), 6),
              (std::vector<std::uint16_t>{5, RID_STATION_IDENTITY, 0x33, 1, 2, 3}));
    // The offset register follows the data; past the record the buffer reads 0.
    EXPECT_EQ(Read(OffsetOf(path())), 12);
    EXPECT_EQ(ReadWords(path(), 1), (std::vector<std::uint16_t>{0}));
}

TEST_P(AccessPath, ByteAccessMovesOneByte) {
    card.Firmware().SetRecord(RID_SERIAL_NUMBER, {0x5648, 0x3257});  // "HVW2"
    EXPECT_EQ(Command(CMD_ACCESS_READ, RID_SERIAL_NUMBER), CMD_ACCESS_READ);
    // Positioned at 4 like a read from an odd offset 5: one word, then single bytes.
    ASSERT_TRUE(Position(path(), RID_SERIAL_NUMBER, 4));
    // Offset 4 skips the length and id words. The second data word, 0x3257, then comes out low
    // byte first, and 4 + 2 + 1 + 1 leaves the offset at 8.
    EXPECT_EQ(Read(DataOf(path())), 0x5648);
    EXPECT_EQ(Read8(DataOf(path())), 0x57);
    EXPECT_EQ(Read8(DataOf(path()) + 1), 0x32);
    EXPECT_EQ(Read(OffsetOf(path())), 8);
}

TEST_P(AccessPath, RecordWrittenWordAndByteWiseCommits) {
    const std::uint16_t rid = RID_DEFAULT_KEY0 + 1;
    ASSERT_TRUE(Position(path(), rid, 0));
    // Length 4 covers the id and three data words, the last of which the two byte writes supply.
    WriteWords(path(), {4, rid, 0x2211, 0x4433});
    Write8(DataOf(path()), 0x55);  // the fifth key byte
    // Fills the odd key up to a whole word, which makes the last word 0x0055.
    Write8(DataOf(path()) + 1, 0x00);

    ASSERT_TRUE(Position(path(), rid, 0));
    EXPECT_EQ(ReadWords(path(), 5), (std::vector<std::uint16_t>{4, rid, 0x2211, 0x4433, 0x0055}));
    // Comparing with the command's low six bits also demands that no higher status bit is set.
    EXPECT_EQ(Command(CMD_ACCESS_WRITE, rid), CMD_ACCESS_WRITE & 0x3F);
    EXPECT_EQ(card.Inspect().Record(rid), (std::vector<std::uint16_t>{0x2211, 0x4433, 0x0055}));
}

TEST_P(AccessPath, CommitRefusesABufferThatDoesNotNameTheRecord) {
    const struct {
        std::vector<std::uint16_t> words;
    } cases[] = {
        {{2, RID_PORT_STATUS, 3}},   // another rid
        {{0, RID_SYSTEM_SCALE}},     // length 0
        {{9, RID_SYSTEM_SCALE, 3}},  // longer than written
    };
    // A refusal must leave the committed 1 alone. Length 9 promises nine more words where two
    // follow. The read at the end refills the buffer, so one case's words cannot leak into the
    // next.
    for (const auto& c : cases) {
        ASSERT_TRUE(Position(path(), RID_SYSTEM_SCALE, 0));
        WriteWords(path(), c.words);
        const std::optional<std::uint16_t> status = Command(CMD_ACCESS_WRITE, RID_SYSTEM_SCALE);
        ASSERT_TRUE(status);
        EXPECT_EQ(ResultOf(*status), static_cast<std::uint16_t>(CommandResult::kBadRecord));
        EXPECT_EQ(card.Inspect().Record(RID_SYSTEM_SCALE), (std::vector<std::uint16_t>{1}));
        EXPECT_EQ(Command(CMD_ACCESS_READ, RID_SYSTEM_SCALE), CMD_ACCESS_READ);  // clean buffer
    }
}

TEST_P(AccessPath, DataWaitUntilThePathIsPositioned) {
    card.Firmware().SetRecord(RID_PORT_STATUS, {3});
    EXPECT_EQ(Command(CMD_ACCESS_READ, RID_PORT_STATUS), CMD_ACCESS_READ);
    // Raw register writes instead of Position, to observe the path while it is still busy.
    Write(SelectOf(path()), RID_PORT_STATUS);
    Write(OffsetOf(path()), 2);
    EXPECT_EQ(Read(OffsetOf(path())), 2 | OFFSET_BUSY);
    // A read during the wait gives 0 and does not advance the path: the offset is still 2 once it
    // has settled.
    EXPECT_EQ(Read(DataOf(path())), 0);
    scheduler.Advance(kPathPositionMicros);
    EXPECT_EQ(Read(OffsetOf(path())), 2);
    EXPECT_EQ(Read(DataOf(path())), RID_PORT_STATUS);
}

TEST_P(AccessPath, OffsetBusyStuckNeverPositions) {
    // The busy state never ends, so Position has to give up and report false.
    card.Faults().offset_busy_stuck = true;
    EXPECT_FALSE(Position(path(), RID_PORT_STATUS, 0));
}

TEST_P(AccessPath, UnverifiedWriteReadsBackChanged) {
    card.Faults().unverified_records = {RID_SYSTEM_SCALE};
    ASSERT_TRUE(Position(path(), RID_SYSTEM_SCALE, 0));
    WriteWords(path(), {2, RID_SYSTEM_SCALE, 3});
    // Writing moved the offset to 6, so the path goes back to the start before the comparison.
    ASSERT_TRUE(Position(path(), RID_SYSTEM_SCALE, 0));
    EXPECT_NE(ReadWords(path(), 3), (std::vector<std::uint16_t>{2, RID_SYSTEM_SCALE, 3}));

    // What the firmware delivers itself reads back faithfully.
    EXPECT_EQ(Command(CMD_ACCESS_READ, RID_SYSTEM_SCALE), CMD_ACCESS_READ);
    ASSERT_TRUE(Position(path(), RID_SYSTEM_SCALE, 0));
    // The 3 was written to the buffer but not committed, so the firmware delivers its own 1.
    EXPECT_EQ(ReadWords(path(), 3), (std::vector<std::uint16_t>{2, RID_SYSTEM_SCALE, 1}));
}

TEST_P(AccessPath, TransmitBufferHoldsItsAllocatedSize) {
    EXPECT_EQ(Command(CMD_ALLOCATE, 6), CMD_ALLOCATE);
    // The buffer id is picked up after the allocation event, not straight after the command.
    ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_ALLOC) != 0; }));
    const std::uint16_t fid = Read(REG_ALLOC_FID);
    ASSERT_TRUE(Position(path(), fid, 0));
    // Six bytes hold three words; the fourth is dropped and reads back as 0.
    WriteWords(path(), {1, 2, 3, 4});
    ASSERT_TRUE(Position(path(), fid, 0));
    EXPECT_EQ(ReadWords(path(), 4), (std::vector<std::uint16_t>{1, 2, 3, 0}));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, AccessPath, ::testing::Values(0, 1));

using AccessPaths = CardFixture;

TEST_F(AccessPaths, AreIndependent) {
    Write(REG_SELECT0, RID_SYSTEM_SCALE);
    Write(REG_OFFSET0, 0);
    Write(REG_SELECT1, RID_PORT_TYPE);
    Write(REG_OFFSET1, 2);
    // One wait settles both paths, as their positioning overlaps.
    scheduler.Advance(kPathPositionMicros);
    Write(REG_DATA0, 7);
    Write(REG_DATA1, 8);
    // One word each moves path 0 from 0 to 2 and path 1 from 2 to 4; a shared position would show
    // here.
    EXPECT_EQ(Read(REG_OFFSET0), 2);
    EXPECT_EQ(Read(REG_OFFSET1), 4);
    EXPECT_EQ(Read(REG_SELECT0), RID_SYSTEM_SCALE);
    EXPECT_EQ(Read(REG_SELECT1), RID_PORT_TYPE);
}

}  // namespace
}  // namespace hvw::card::testing
