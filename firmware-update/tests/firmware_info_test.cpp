/*
 * Checks what is learned from the description records of a firmware file and how production data
 * is written into the image. Information records go through ParseLine into slots for identity,
 * platform and compatibility, which the version and range functions then compare or print. A plug
 * list, ordered by target address, says which record belongs where. Plug walks that list, takes
 * the bytes from the production data or the file name, patches the image, sets a status on each
 * entry and logs the outcome.
 */
#include "romsmith/firmware_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "romsmith/pda_list.h"
#include "romsmith/plug_list.h"
#include "srec_line.h"
#include "test_support.h"

namespace romsmith {
namespace {

using testing::CapturedLog;
using testing::SrecLine;
using testing::WordBytes;

// Information records need neither of the two objects passed as null here.
BOOL Information(CFirmwareInfo& info, const std::vector<WORD>& words) {
    return info.ParseLine(nullptr, nullptr, SrecLine(3, 0xFF200000, WordBytes(words)), 1);
}

// The slot holds major, minor, variant, whereas the record in a file has the variant first.
IdentitySlot Version(WORD major, WORD minor, WORD variant) {
    return IdentitySlot{1, IdentitySlot::kStation, major, minor, variant};
}

TEST(FirmwareInfo, IdentityRecordsMakePrimaryStationOrBoth) {
    CFirmwareInfo info;
    // Component 41 is neither primary (21) nor station (31). The line still parses successfully
    // and leaves both slots empty.
    ASSERT_TRUE(Information(info, {5, 1, 41, 0, 9, 9}));  // another component: ignored
    EXPECT_FALSE(info.primary.present);
    EXPECT_FALSE(info.station.present);
    ASSERT_TRUE(Information(info, {5, 1, 21, 2, 1, 4}));
    ASSERT_TRUE(Information(info, {5, 1, 31, 0, 1, 10}));
    EXPECT_TRUE(info.primary.present);
    EXPECT_EQ(VersionText(info.primary), "1.4.2");
    EXPECT_EQ(VersionText(info.station), "1.10.0");
    info.Reset();
    EXPECT_FALSE(info.primary.present);
    EXPECT_FALSE(info.station.present);
}

TEST(FirmwareInfo, VersionsCompareAsNumbers) {
    // Compared as text, 1.4 would come after 1.10. Compared as numbers, 4 is below 10.
    EXPECT_LT(CompareVersion(Version(1, 4, 2), Version(1, 10, 0)), 0);
    EXPECT_GT(CompareVersion(Version(2, 0, 0), Version(1, 10, 9)), 0);
    EXPECT_GT(CompareVersion(Version(1, 4, 3), Version(1, 4, 2)), 0);
    EXPECT_EQ(CompareVersion(Version(1, 4, 2), Version(1, 4, 2)), 0);
}

TEST(FirmwareInfo, PlatformRecordsFillSlotsAndTheLastIsReplaced) {
    CFirmwareInfo info;
    // There are 30 slots for 31 records: platform 30 lands in the last slot and is then replaced
    // by 31, while the earlier slots keep their values.
    for (WORD p = 1; p <= 31; ++p) {
        ASSERT_TRUE(Information(info, {5, 4, p, 7, 8, 9}));
    }
    EXPECT_EQ(info.platforms[0].platform, 1);
    EXPECT_EQ(info.platforms[4].platform, 5);
    EXPECT_EQ(info.platforms[28].platform, 29);
    EXPECT_EQ(info.platforms[29].platform, 31);
    EXPECT_EQ(info.platforms[29].values[2], 9);
}

TEST(FirmwareInfo, CompatibilityRangesOverlap) {
    CFirmwareInfo station;
    CFirmwareInfo primary;
    EXPECT_FALSE(station.RangeOverlaps(0, 0xFFFF));  // no range: nothing says it fits
    ASSERT_TRUE(Information(station, {6, 2, 1, 3, 1, 10, 20}));
    // The range 10..20 includes both ends, so touching at 20 or at 10 is an overlap and starting
    // at 21 is not.
    EXPECT_TRUE(station.RangeOverlaps(20, 30));
    EXPECT_FALSE(station.RangeOverlaps(21, 30));
    EXPECT_TRUE(station.RangeOverlaps(0, 10));
    // The primary has no range yet, and a missing range on either side counts as no match.
    EXPECT_FALSE(station.PrimaryRangeOverlaps(primary));
    ASSERT_TRUE(Information(primary, {6, 2, 0, 3, 1, 20, 30}));
    EXPECT_TRUE(station.PrimaryRangeOverlaps(primary));
    // A second record for the same slot replaces the first, which moves the range from 20..30 to
    // 21..30 and ends the overlap.
    ASSERT_TRUE(Information(primary, {6, 2, 0, 3, 1, 21, 30}));
    EXPECT_FALSE(station.PrimaryRangeOverlaps(primary));
}

TEST(FirmwareInfo, CompatibilityText) {
    CFirmwareInfo info;
    std::string text;
    ASSERT_TRUE(Information(info, {6, 2, 0, 0, 1, 1, 1}));  // slot 0 is never shown
    EXPECT_FALSE(info.CompatText(text));
    EXPECT_EQ(text, "\n  Compatibility:\n\n No information in file.\n");
    ASSERT_TRUE(Information(info, {6, 2, 1, 3, 2, 4, 9}));
    ASSERT_TRUE(Information(info, {6, 2, 0, 1, 1, 1, 3}));
    // The text is replaced, not appended to, and the entries come in slot order: slot 1 is printed
    // before slot 3 although it was parsed later.
    EXPECT_TRUE(info.CompatText(text));
    EXPECT_EQ(text,
              "\n  Compatibility:\n"
              "    Modem-Firmware: Supplier: Range=1..3 Variant=1\n"
              "    Primary Firmware-Driver: Actor: Range=4..9 Variant=2\n");
    // Role 7 has no name, so its place stays blank and the rest of the line is still printed.
    CompatSlot odd{1, 7, 4, 0, 0, 1};
    ASSERT_TRUE(CFirmwareInfo::CompatSlotText(odd, text));
    EXPECT_EQ(text, "    Station Firmware-Driver: : Range=0..1 Variant=0\n");
}

TEST(PlugList, OrderedByTargetOnePerTarget) {
    CPlugList plugs;
    // AddPlug tells where the entry went: 2 when it was added after the existing ones, 1 when it
    // went to the front or between others, 0 when it replaced the entry with the same target.
    EXPECT_EQ(plugs.AddPlug(0x200, 1, 2), 1);
    EXPECT_EQ(plugs.AddPlug(0x300, 2, 2), 2);
    EXPECT_EQ(plugs.AddPlug(0x100, 3, 2), 1);
    EXPECT_EQ(plugs.AddPlug(0x250, 4, 2), 1);
    EXPECT_EQ(plugs.AddPlug(0x200, 5, 8), 0);  // the later one is kept
    ASSERT_EQ(plugs.Count(), 4u);
    std::vector<DWORD> codes;
    plugs.Rewind();
    while (PlugRecord* plug = plugs.Next()) {
        codes.push_back(plug->code);
        // SetStatus returns the status held before, which is kNew for an entry not handled yet.
        EXPECT_EQ(plug->SetStatus(PlugRecord::kApplied), PlugRecord::kNew);
    }
    EXPECT_EQ(codes, (std::vector<DWORD>{3, 5, 4, 2}));
    plugs.MarkAllNew();
    plugs.Rewind();
    EXPECT_EQ(plugs.Next()->status, PlugRecord::kNew);
}

class PlugTest : public ::testing::Test {
  protected:
    // The image covers 0x1000 to 0x10FF with zeros, so a plug beyond that has no target and any
    // changed byte stands out.
    void SetUp() override {
        const std::vector<BYTE> zeros(0x100, 0);
        ASSERT_TRUE(image_.Append(zeros.data(), 0x1000, static_cast<WORD>(zeros.size())));
    }

    // Collects the bytes the image holds in the span. Addresses it does not hold are skipped, so
    // the result may be shorter than count.
    std::vector<BYTE> At(DWORD address, std::size_t count) {
        std::vector<BYTE> bytes;
        for (const auto& [a, b] : testing::Bytes(image_)) {
            if (a >= address && a < address + count)
                bytes.push_back(b);
        }
        return bytes;
    }

    // The log is declared before the object that is given its address, so it is built first and
    // destroyed last.
    CapturedLog log_;
    CFirmwareInfo info_{&log_};
    CFirmwareImage image_;
    CPlugList plugs_;
    CPdaList pda_;
};

TEST_F(PlugTest, FileNamePlugTakesTheNameInUpperCase) {
    // A field of 8 takes the first 8 characters, "STATION_", with no closing zero. The byte at
    // 0x1008 is compared too, to show that nothing is written past the field.
    plugs_.AddPlug(0x1000, PlugRecord::kFileNameCode, 8);
    plugs_.AddPlug(0x1020, PlugRecord::kFileNameCode, 24);
    EXPECT_EQ(info_.Plug(image_, plugs_, pda_, "C:\\FW\\station_v2.hex"), 0);
    EXPECT_EQ(At(0x1000, 9), (std::vector<BYTE>{'S', 'T', 'A', 'T', 'I', 'O', 'N', '_', 0}));
    // The name has 14 characters, and the rest of the longer field must be zero.
    std::vector<BYTE> twenty = {'S', 'T', 'A', 'T', 'I', 'O', 'N',
                                '_', 'V', '2', '.', 'H', 'E', 'X'};
    twenty.resize(20, 0);
    EXPECT_EQ(At(0x1020, 20), twenty);
    EXPECT_EQ(log_.Text(), "Plugging:  [filename]  [filename]  All Entries Plugged!\n");
}

TEST_F(PlugTest, FileNamePlugWithoutPathNamesTheVersions) {
    info_.primary = IdentitySlot{1, IdentitySlot::kPrimary, 1, 2, 3};
    info_.station = IdentitySlot{1, IdentitySlot::kStation, 4, 5, 6};
    plugs_.AddPlug(0x1000, PlugRecord::kFileNameCode, 12);
    info_.Plug(image_, plugs_, pda_, nullptr);
    // "1.2.3, 4.5.6" is exactly 12 characters and fills the field with no zero at the end.
    EXPECT_EQ(At(0x1000, 12),
              (std::vector<BYTE>{'1', '.', '2', '.', '3', ',', ' ', '4', '.', '5', '.', '6'}));
    info_.Reset();
    info_.Plug(image_, plugs_, pda_, nullptr);
    // The previous run left a '4' in the eighth byte, so the zero found there was written by this
    // one.
    EXPECT_EQ(At(0x1000, 8), (std::vector<BYTE>{'U', 'N', 'K', 'N', 'O', 'W', 'N', 0}));
}

TEST_F(PlugTest, ProductionDataPlugsAndTheirFaults) {
    // The length 4 counts the code and three data words, which gives 6 bytes of data, low byte
    // first: 0x1100 becomes 00 11.
    pda_.Insert(std::vector<WORD>{4, 0x0101, 0x1100, 0x3322, 0x5544});
    plugs_.AddPlug(0x1010, 0x0101, 6);   // applied
    plugs_.AddPlug(0x1040, 0x0102, 6);   // no such record
    plugs_.AddPlug(0x1050, 0x10101, 4);  // length mismatch (low 16 bits name 0x0101)
    plugs_.AddPlug(0x10FE, 0x0101, 6);   // runs off the image
    plugs_.AddPlug(0x1060, PlugRecord::kFileNameCode, 4);
    plugs_.AddPlug(0x20FE, PlugRecord::kFileNameCode, 4);

    // Four of the six plugs fail and the result is still 1, so it is a flag and not a count. The
    // walk goes on after a failure.
    EXPECT_EQ(info_.Plug(image_, plugs_, pda_, "a.hex"), 1);
    EXPECT_EQ(At(0x1010, 6), (std::vector<BYTE>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
    // Six bytes from 0x10FE would end at 0x1103. The two that lie inside the image stay zero, so a
    // plug is written whole or not at all.
    EXPECT_EQ(At(0x10FE, 2), (std::vector<BYTE>{0, 0}));
    std::vector<DWORD> statuses;
    plugs_.Rewind();
    while (const PlugRecord* plug = plugs_.Next()) {
        statuses.push_back(plug->status);
    }
    // Statuses come in target order, so the file name plug at 0x1060 precedes the one at 0x10FE
    // that was added before it.
    EXPECT_EQ(statuses,
              (std::vector<DWORD>{PlugRecord::kApplied, PlugRecord::kRecordMissing,
                                  PlugRecord::kLengthMismatch, PlugRecord::kApplied,
                                  PlugRecord::kTargetMissing, PlugRecord::kTargetMissing}));
    EXPECT_EQ(log_.Text(),
              "Plugging:  (101 ok) (Warning: PDR 102 NOT in PDA)\n"
              "(Warning: Length mismatch on PDR 101)[filename]  "
              "Warning: Invalid plug record 0x101. Target area does not exist.\n"
              "Warning: file name plug does not fit!\n\n");
}

}  // namespace
}  // namespace romsmith
