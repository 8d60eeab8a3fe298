/*
 * Feeds S-records to CFirmwareInfo and checks what it accepts, what it logs and what ends up in
 * the image and the plug list. The table of single lines goes through ParseLine, with a fresh
 * image, plug list and log for each case, while the SrecFileTest cases mostly write whole files
 * and read them with LoadFromFile. Data records and markers land in the CFirmwareImage, plug
 * records in the CPlugList. Later cases write an image with ExportSrec and load it back, or read
 * records straight from a string with LoadFromResource. Rewording a log message breaks the cases
 * that expect it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/plug_list.h"
#include "romsmith/srec_export.h"
#include "srec_line.h"
#include "test_support.h"

namespace romsmith {
namespace {

using testing::Bytes;
using testing::CapturedLog;
using testing::LongBytes;
using testing::Pieces;
using testing::SrecLine;
using testing::TempFolder;
using testing::WordBytes;

// A complete S7 record for address 0: count 05 covers four address bytes and the checksum, and FF
// - 05 gives FA. A file loaded into an image needs an execution record to succeed, and this
// supplies one.
const std::string kS7 = "S70500000000FA";

// One row of the table: the line given to ParseLine, whether it must be accepted, and the exact
// log text it must leave. An empty log means that the line passes without a message. The test name
// is made from what, and gtest needs these names to be unique within the suite.
struct LineCase {
    const char* what;
    std::string line;
    bool accepted;
    std::string log;
};

class ParseLineTest : public ::testing::TestWithParam<LineCase> {};

// The 7 passed as line number is the one the expected messages quote. The whole log is compared,
// so an extra message fails a case too.
TEST_P(ParseLineTest, AcceptsOrRefusesWithItsMessage) {
    const LineCase& c = GetParam();
    CapturedLog log;
    CFirmwareInfo info(&log);
    CFirmwareImage image;
    CPlugList plugs;
    EXPECT_EQ(info.ParseLine(&image, &plugs, c.line, 7) != FALSE, c.accepted) << c.line;
    EXPECT_EQ(log.Text(), c.log);
}

// Spoils a valid line so that the checksum is the one thing wrong with it. F wraps to 0, 9 steps
// to A, and other digits move by delta, so with a delta of 1 the result is still a hex digit. For
// the S1 record at 0x1000 with sixteen 5A bytes the sum ends in C3, so the checksum 3C becomes 3D.
std::string WithChecksum(std::string line, int delta) {
    // Changes the last digit of the checksum.
    char& last = line.back();
    last = last == 'F' ? '0' : (last == '9' ? 'A' : static_cast<char>(last + delta));
    return line;
}

const std::vector<BYTE> k16Bytes(16, 0x5A);

// In information records the first word counts the words after it and the second is the type: {2,
// 3, 9} is type 3 with build sequence 9, while {3, 3, 9} claims one word too many. The 22 words of
// 21 have a matching size, so it is the length itself that is refused. S1050010ABCD72 is the valid
// pattern behind several broken lines; with count 06 it promises one byte more than it has. S101FE
// has a right checksum but no address. The addresses 0xEFFFFF and 0xF00000 lie on either side of
// the reserved area's start.
INSTANTIATE_TEST_SUITE_P(
    Records, ParseLineTest,
    ::testing::Values(
        LineCase{"header", "S00600004844521B", true, "Info records ignored.\n"},
        LineCase{"count record", SrecLine(5, 3, {}), true, "Info records ignored.\n"},
        LineCase{"S1 data", SrecLine(1, 0x1000, k16Bytes), true, ""},
        LineCase{"S2 below the reserved area", SrecLine(2, 0xEFFFFF, {1}), true, ""},
        LineCase{"S3 data", SrecLine(3, 0x123456, k16Bytes), true, ""},
        LineCase{"lower-case digits", "S1050010abcd72", true, ""},
        LineCase{"S9 execution", SrecLine(9, 0x1234, {}), true, ""},
        LineCase{"data record without data", SrecLine(1, 0x10, {}), true, ""},
        LineCase{"bad checksum", WithChecksum(SrecLine(1, 0x1000, k16Bytes), 1), false,
                 "ERROR: Line 7: Checksum failed.\n"},
        LineCase{"lower-case s", "s1050010ABCD72", false,
                 "Error: Line 7: record does not begin with 'S'\n"},
        LineCase{"bad character", "S1050010ABCG72", false,
                 "Error: Line 7: Bad character found. Cannot process file.\n"},
        LineCase{"type 4", "S4050010ABCD72", false,
                 "ERROR: Line 7: record type invalid or unsupported.\n"},
        LineCase{"type A", "SA050010ABCD72", false,
                 "ERROR: Line 7: record type invalid or unsupported.\n"},
        LineCase{"six characters of type 1", "S101FE", false,
                 "ERROR: Line 7: line length invalid.\n"},
        LineCase{"count too large", "S1060010ABCD72", false,
                 "ERROR: Line 7: line length invalid.\n"},
        LineCase{"execution record with data", SrecLine(7, 0, {1}), false,
                 "ERROR: Line 7: line length invalid.\n"},
        LineCase{"only the S", "S", false, "ERROR: Line 7: line length invalid.\n"},
        LineCase{"no count", "S1", false, "ERROR: Line 7: line length invalid.\n"},
        LineCase{"reserved area", SrecLine(2, 0xF00000, {1}), false,
                 "Line 7: Unknown record type\n"},
        LineCase{"unknown high address", SrecLine(3, 0xFF300000, {1}), false,
                 "Line 7: Unknown record type\n"},
        LineCase{"information anywhere in its area", SrecLine(3, 0xFF2ABCDE, WordBytes({2, 3, 9})),
                 true, "Build sequence: 9\n"},
        LineCase{"information size field wrong", SrecLine(3, 0xFF200000, WordBytes({3, 3, 9})),
                 false, "Line 7: Record length does not correspond to size field.\n"},
        LineCase{"information without its size word", SrecLine(3, 0xFF200000, {}), false,
                 "Line 7: Record length does not correspond to size field.\n"},
        LineCase{"information of one byte", SrecLine(3, 0xFF200000, {0}), false,
                 "Line 7: Record length does not correspond to size field.\n"},
        LineCase{"information without a type", SrecLine(3, 0xFF200000, WordBytes({0})), false,
                 "Line 7: Invalid record format. \n"},
        LineCase{"information too long",
                 SrecLine(3, 0xFF200000, WordBytes(std::vector<WORD>(22, 21))), false,
                 "Line 7: Record length too long.\n"},
        LineCase{"identity of the wrong size", SrecLine(3, 0xFF200000, WordBytes({4, 1, 21, 0, 1})),
                 false, "Line 7: Invalid record format. \n"},
        LineCase{"interface above 4", SrecLine(3, 0xFF200000, WordBytes({6, 2, 0, 5, 1, 1, 2})),
                 false, "Line 7: Invalid record format. \n"},
        LineCase{"build sequence without its word", SrecLine(3, 0xFF200000, WordBytes({1, 3})),
                 true, ""},
        LineCase{"unknown information", SrecLine(3, 0xFF200000, WordBytes({3, 0x77, 0xAB, 0xCD})),
                 true, "Unknown firmware info record - size: 3, type 77; Data:  ab cd \n"},
        LineCase{"marker below address 2", SrecLine(3, 0xFF100000, LongBytes({1, 0, 1})), false,
                 "Line 7: Marker address out of range.\n"},
        LineCase{"marker switched off", SrecLine(3, 0xFF100000, LongBytes({1, 0, 0})), true, ""}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

// A marker record holds three little-endian longs: the address, a value that is 0 here, and a
// switch. DE C0 goes into the two addresses just below the given one, so 0x103 replaces the bytes
// at 0x101 and 0x102, and 0x202, where nothing is held, starts a new piece at 0x200. This is why
// the table has a marker below address 2 refused.
TEST(SrecReader, MarkerOverwritesHeldBytesOrAppends) {
    CFirmwareInfo info;
    CFirmwareImage image;
    ASSERT_TRUE(info.ParseLine(&image, nullptr, SrecLine(1, 0x100, {1, 2, 3, 4}), 1));
    ASSERT_TRUE(
        info.ParseLine(&image, nullptr, SrecLine(3, 0xFF100000, LongBytes({0x103, 0, 1})), 2));
    ASSERT_TRUE(
        info.ParseLine(&image, nullptr, SrecLine(3, 0xFF100000, LongBytes({0x202, 0, 1})), 3));
    const auto pieces = Pieces(image);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].second, (std::vector<BYTE>{1, 0xDE, 0xC0, 4}));
    EXPECT_EQ(pieces[1], (std::pair<DWORD, std::vector<BYTE>>{0x200, {0xDE, 0xC0}}));
}

// The three longs of a plug record are code, target and length. The record read second comes out
// first here, code 3 ahead of 0x101, so the list does not simply keep reading order.
TEST(SrecReader, PlugRecordsGoToThePlugList) {
    CFirmwareInfo info;
    CPlugList plugs;
    ASSERT_TRUE(
        info.ParseLine(nullptr, &plugs, SrecLine(3, 0xFF000000, LongBytes({0x101, 0x2000, 6})), 1));
    // Short data leaves the missing bytes 0.
    ASSERT_TRUE(info.ParseLine(nullptr, &plugs, SrecLine(3, 0xFF000000, {0x03, 0, 0, 0, 0x10}), 2));
    // Without a plug list the record is still accepted but goes nowhere: the count below stays 2.
    ASSERT_TRUE(info.ParseLine(nullptr, nullptr, SrecLine(3, 0xFF000000, {1}), 3));
    ASSERT_EQ(plugs.Count(), 2u);
    plugs.Rewind();
    const PlugRecord* first = plugs.Next();
    EXPECT_EQ(first->code, 3u);
    EXPECT_EQ(first->target, 0x10u);
    EXPECT_EQ(first->length, 0u);
    const PlugRecord* second = plugs.Next();
    EXPECT_EQ(second->code, 0x101u);
    EXPECT_EQ(second->target, 0x2000u);
    EXPECT_EQ(second->length, 6u);
    EXPECT_EQ(second->status, PlugRecord::kNew);
}

// The loads of one test share the reader, image, plug list and log. log_ is declared before info_,
// which takes its address; members are destroyed in reverse order, so the log outlives the reader.
class SrecFileTest : public ::testing::Test {
  protected:
    // Returns what LoadFromFile gives: the number of lines read, or 0 on failure. The plug list is
    // passed even when the image is not.
    WORD Load(const std::string& text, bool withImage = true) {
        const std::string path = folder_.Write("image.hex", text);
        return info_.LoadFromFile(path, withImage ? &image_ : nullptr, &plugs_);
    }

    TempFolder folder_;
    CapturedLog log_;
    CFirmwareInfo info_{&log_};
    CFirmwareImage image_;
    CPlugList plugs_;
};

// Four lines are counted, the blank one included, with CR LF and LF endings mixed. The records at
// 0x10 and 0x12 touch, so the image holds them as one piece. S9 sets the execution address just as
// S7 does.
TEST_F(SrecFileTest, ReadsLinesInTextMode) {
    const std::string text = SrecLine(1, 0x10, {1, 2}) + "\r\n\r\n" + SrecLine(1, 0x12, {3}) +
                             "\n" + SrecLine(9, 0x10, {});  // no line end on the last line
    EXPECT_EQ(Load(text), 4);
    EXPECT_EQ(log_.Text(), "");
    EXPECT_EQ(Pieces(image_), (decltype(Pieces(image_)){{0x10, {1, 2, 3}}}));
    EXPECT_TRUE(image_.HasExecutionAddress());
    EXPECT_EQ(image_.ExecutionAddress(), 0x10u);
}

TEST_F(SrecFileTest, BlankLinesCountInLineNumbers) {
    EXPECT_EQ(Load("\n\r\n" + SrecLine(1, 0x10, {1}) + "\nS1xyz\n" + kS7), 0);
    EXPECT_EQ(log_.Text(), "Error: Line 4: Bad character found. Cannot process file.\n");
    // What came before the error stays in the image.
    EXPECT_EQ(Bytes(image_).size(), 1u);
}

// Repeating the same execution address is allowed; a second record with another one, 4 after 0,
// fails the file at that line.
TEST_F(SrecFileTest, ExecutionAddressRules) {
    EXPECT_EQ(Load(kS7 + "\n" + kS7 + "\n"), 2);
    EXPECT_EQ(Load(kS7 + "\n" + SrecLine(7, 4, {}) + "\n"), 0);
    EXPECT_EQ(log_.Text(), "ERROR: Line 2: 2nd execution address found!\n");

    log_.Forget();
    const std::string noExecution = SrecLine(1, 0x10, {1}) + "\n";
    EXPECT_EQ(Load(noExecution), 0);
    EXPECT_EQ(log_.Text(), "Error: Line 1: End reached without an execution address record.\n");
    // The execution record is demanded when there is an image to receive it. Without an image the
    // same file loads and gives its one line.
    EXPECT_EQ(Load(noExecution, false), 1);
}

// The second load fails for want of an execution record, yet it has already cleared the build
// sequence and execution address left by the first. A failed load does not bring the old values
// back.
TEST_F(SrecFileTest, LoadingResetsTheDescriptionAndTheExecutionAddress) {
    ASSERT_EQ(Load(SrecLine(3, 0xFF200000, WordBytes({2, 3, 5})) + "\n" + kS7), 2);
    EXPECT_EQ(info_.buildSequence, 5);
    EXPECT_EQ(Load(SrecLine(1, 0x10, {1}) + "\n"), 0);
    EXPECT_EQ(info_.buildSequence, 0);
    EXPECT_FALSE(image_.HasExecutionAddress());
}

TEST_F(SrecFileTest, MissingFile) {
    EXPECT_EQ(info_.LoadFromFile(folder_.Path("absent.hex"), &image_, &plugs_), 0);
    EXPECT_EQ(log_.Text(), "File not found. ");
}

// The 600 zeros also lack the leading S, but the message is about length, so the length limit is
// checked first.
TEST_F(SrecFileTest, LineTooLongIsRefused) {
    EXPECT_EQ(Load(kS7 + "\n" + std::string(600, '0') + "\n"), 0);
    EXPECT_EQ(log_.Text(), "ERROR: Line 2: line length invalid.\n");
}

// Each record has 250 data bytes, the most an S3 can carry: with 4 address bytes and the checksum
// the count is 255. The addresses run on without gaps until the image refuses an append, which
// must fail the load.
TEST_F(SrecFileTest, RefusedAppendFailsTheFileAndNothingElse) {
    std::string text;
    const std::vector<BYTE> data(250, 0x11);
    // About 250 KB: more than the image takes.
    for (DWORD i = 0; i < 1000; ++i) {
        text += SrecLine(3, i * 250, data) + "\n";
    }
    EXPECT_EQ(Load(text + kS7), 0);
    EXPECT_NE(log_.Text().find("Image memory full"), std::string::npos) << log_.Text();
    // The same image takes a file that fits once cleared.
    image_.Clear();
    EXPECT_EQ(Load(SrecLine(1, 0, {1}) + "\n" + kS7), 2);
}

TEST_F(SrecFileTest, FileCutOffAtTheLineLimitDoesNotPassAsWhole) {
    std::string body;
    for (DWORD i = 0; i < CFirmwareInfo::kLineLimit; ++i) {
        body += SrecLine(1, i % 0x8000, {1}) + "\n";
    }
    // 32001 lines: the last one still read.
    EXPECT_EQ(Load(body + kS7 + "\n\n\n"), 32001);
    EXPECT_EQ(log_.Text(), "");
    // A record beyond that would be dropped unread: the file is refused.
    EXPECT_EQ(Load(body + kS7 + "\n\n" + SrecLine(1, 0, {2}), false), 0);
    EXPECT_EQ(log_.Text(),
              "Error: Line 32003: File is longer than 32001 lines. Cannot process file.\n");
}

// The ranges are added out of address order, and their sizes are not multiples of 16, which covers
// short last records: 2100 bytes take 131 full records and one of 4 bytes.
TEST_F(SrecFileTest, ExportReadsBackTheSame) {
    std::vector<BYTE> data(2100);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<BYTE>(i * 7);
    }
    image_.Append(data.data(), 0x7F0, static_cast<WORD>(data.size()));
    image_.Append(data.data(), 0x40000, 5);
    image_.Append(data.data(), 0x20, 33);
    image_.SetExecutionAddress(0x4321);
    plugs_.AddPlug(0x800, 0x101, 6);
    plugs_.AddPlug(0x810, PlugRecord::kFileNameCode, 20);

    const std::string path = folder_.Path("out.hex");
    // 132 + 1 + 3 records of data, one more for the S7.
    EXPECT_EQ(ExportSrec(path, image_, &plugs_), 137);
    const std::string text = testing::ReadFile(path);
    EXPECT_EQ(text.substr(0, 2), "S3");
    EXPECT_NE(text.find("\r\n" + SrecLine(7, 0x4321, {}) + "\r\n"), std::string::npos);

    CFirmwareImage back;
    CPlugList backPlugs;
    // The export's 137 leaves out the plug records, but the reader counts their lines too: 136 of
    // data, 2 of plugs and the S7 make 139.
    ASSERT_EQ(info_.LoadFromFile(path, &back, &backPlugs), 136 + 2 + 1);
    EXPECT_EQ(Pieces(back), Pieces(image_));
    EXPECT_EQ(back.RangeCount(), 3);
    EXPECT_EQ(back.ExecutionAddress(), 0x4321u);
    ASSERT_EQ(backPlugs.Count(), 2u);
    backPlugs.Rewind();
    EXPECT_EQ(backPlugs.Next()->code, 0x101u);
    EXPECT_EQ(backPlugs.Next()->code, PlugRecord::kFileNameCode);
}

// In the data record 07 + 10 + 12 + 34 is 5D, and FF - 5D gives the checksum A2. The S7 is written
// even with no address set, so the file still meets the reader's demand for an execution record.
TEST_F(SrecFileTest, ExportWithoutExecutionAddressWritesS7AtZero) {
    const BYTE bytes[2] = {0x12, 0x34};
    image_.Append(bytes, 0x1000, 2);
    const std::string path = folder_.Path("out.hex");
    EXPECT_EQ(ExportSrec(path, image_, nullptr), 2);
    EXPECT_EQ(testing::ReadFile(path), "S307000010001234A2\r\n" + kS7 + "\r\n");
    EXPECT_EQ(ExportSrec(folder_.Path("no/such/folder.hex"), image_, nullptr), 0);
}

// LoadFromResource takes the records themselves, not a path, and counts lines as for a file. The
// image is reused: the third load fails although the second left an execution address in it, so an
// old address does not count.
TEST(SrecResource, LoadsTheBuiltInImage) {
    CFirmwareInfo info;
    CFirmwareImage image;
    EXPECT_EQ(info.LoadFromResource(kS7, &image, nullptr), 1);
    EXPECT_TRUE(image.HasExecutionAddress());
    EXPECT_EQ(info.LoadFromResource(SrecLine(1, 0, {1}) + "\r\n" + kS7 + "\r\n", &image, nullptr),
              2);
    EXPECT_EQ(info.LoadFromResource(SrecLine(1, 0, {1}) + "\n", &image, nullptr), 0);
    EXPECT_EQ(info.LoadFromResource(SrecLine(1, 0, {1}) + "\n", nullptr, nullptr), 1);
}

}  // namespace
}  // namespace romsmith
