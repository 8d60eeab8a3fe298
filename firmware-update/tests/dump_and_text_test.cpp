/*
 * Checks the text side of the tool: flash dumps going out and coming back in, and the small
 * converters for hex digits, MAC addresses, serial numbers, S-records and hex lists. The dump
 * tests push bytes into an image, export or read a file in a temporary folder, and compare the
 * image piece by piece. The converter tests call free functions directly on short strings. Words
 * are little-endian throughout, so the bytes 00 01 appear as the text 0100.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "romsmith/dump_file.h"
#include "romsmith/firmware_image.h"
#include "romsmith/text_helpers.h"
#include "test_support.h"

namespace romsmith {
namespace {

using testing::Pieces;
using testing::TempFolder;
using Bytes = std::vector<BYTE>;

// The image and the diagnostics live for one whole test and build up over several Read calls, so a
// test that reads twice clears whatever it compares afterwards.
class DumpTest : public ::testing::Test {
  protected:
    // Goes through a real file opened in binary mode, so carriage returns in the text reach the
    // parser unchanged. ReadDump leaves the stream open and the fixture closes it.
    WORD Read(const std::string& text) {
        std::FILE* file = std::fopen(folder_.Write("in.dmp", text).c_str(), "rb");
        const WORD lines = ReadDump(file, image_, diagnostics_);
        std::fclose(file);
        return lines;
    }

    TempFolder folder_;
    CFirmwareImage image_;
    std::ostringstream diagnostics_;
};

TEST_F(DumpTest, ExportWritesSixteenBytesALine) {
    Bytes bytes(20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i);
    image_.Append(bytes.data(), 0x1000, 20);
    // Three bytes make an odd tail: 00 01 prints as 0100, and the lone 02 prints as 0002 with a
    // zero high byte. The address is printed without leading zeros.
    image_.Append(bytes.data(), 0xABC, 3);
    const std::string path = folder_.Path("out.dmp");
    EXPECT_EQ(ExportDump(path, image_), 3);
    EXPECT_EQ(testing::ReadFile(path),
              "1000: 0100,0302,0504,0706,0908,0b0a,0d0c,0f0e\r\n"
              "1010: 1110,1312\r\n"
              "abc: 0100,0002\r\n");
    // A file that cannot be created gives 0 lines, the same value an export without output would
    // have.
    EXPECT_EQ(ExportDump(folder_.Path("no/such/folder.dmp"), image_), 0);
}

TEST_F(DumpTest, ExportReadsBack) {
    Bytes bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 3);
    image_.Append(bytes.data(), 0x7EFE00, 100);
    image_.Append(bytes.data(), 0x10, 8);
    const std::string path = folder_.Path("out.dmp");
    // 100 bytes need 7 lines (6 full ones and one of 4 bytes) and the 8-byte range needs one more.
    // Reading back must join the 7 lines into a single range again for the pieces to match.
    ASSERT_EQ(ExportDump(path, image_), 8);
    CFirmwareImage back;
    EXPECT_EQ(ReadDump(path, back), 8);
    EXPECT_EQ(Pieces(back), Pieces(image_));
}

TEST_F(DumpTest, ReadsCommentsBlanksAndFillLines) {
    // The result counts lines read, not data lines: three comment or blank lines plus four with
    // data make 7.
    EXPECT_EQ(Read("; made by hand\n\n# fill\n1000-100F: a55a\t \r\n2000 - 2002 : 1234\n"
                   "3000 beef\n4000 =: 0102\n"),
              7);
    EXPECT_EQ(diagnostics_.str(), "");
    const auto pieces = Pieces(image_);
    ASSERT_EQ(pieces.size(), 4u);
    Bytes filled;
    for (int i = 0; i < 8; ++i)
        filled.insert(filled.end(), {0x5A, 0xA5});
    EXPECT_EQ(pieces[0], (std::pair<DWORD, Bytes>{0x1000, filled}));
    // An odd span ends with the low byte of the next word.
    EXPECT_EQ(pieces[1], (std::pair<DWORD, Bytes>{0x2000, {0x34, 0x12, 0x34}}));
    EXPECT_EQ(pieces[2], (std::pair<DWORD, Bytes>{0x3000, {0xEF, 0xBE}}));
    // Whatever stands between the address and the data is skipped.
    EXPECT_EQ(pieces[3], (std::pair<DWORD, Bytes>{0x4000, {0x02, 0x01}}));
}

TEST_F(DumpTest, FillPatternContinuesAcrossPieces) {
    // Both ends of a span are hex and inclusive, so 0-45 covers 0x46 = 70 bytes. The 6-byte
    // pattern runs 11 times and then 4 bytes more, so byte i must equal i % 6 with no restart on
    // the way.
    EXPECT_EQ(Read("0-45: 0100,0302,0504\n"), 1);
    const auto pieces = Pieces(image_);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].second.size(), 0x46u);
    for (std::size_t i = 0; i < pieces[0].second.size(); ++i) {
        EXPECT_EQ(pieces[0].second[i], i % 6) << i;
    }
}

TEST_F(DumpTest, FillToTheTopOfTheAddressSpaceEnds) {
    // The address after the last byte wraps to 0 in 32 bits, so a loop that compares against an
    // exclusive end would go wrong here.
    EXPECT_EQ(Read("ffffffe0-ffffffff: 1234\n"), 1);
    EXPECT_EQ(Pieces(image_)[0].second.size(), 32u);
    // A fill larger than the image is refused once the image is full, not looped forever.
    image_.Clear();
    EXPECT_EQ(Read("0-ffffffff: 0\n"), 0);
    EXPECT_EQ(diagnostics_.str(), "\nERROR reading line 1");
}

// The cases are, in order: a word of five digits, no data, a stray character before the address,
// an address of nine digits, a span that ends before it starts, a span without an end, a bad hex
// digit, and an overlong run of digits.
TEST_F(DumpTest, BadLinesStopTheReading) {
    for (const std::string& text :
         {std::string("1000: 12345\n"), std::string("1000:\n"), std::string("x1000: 1234\n"),
          std::string("123456789: 1234\n"), std::string("2000-1000: 1234\n"),
          std::string("1000-: 1234\n"), std::string("1000: 12g4\n"),
          std::string("1000: ") + std::string(300, '1') + "\n"}) {
        diagnostics_.str("");
        // The good comment line in front proves that the reported number is the failing line, and
        // that the result is 0 even though one line was already read.
        EXPECT_EQ(Read("; first\n" + text), 0) << text;
        EXPECT_EQ(diagnostics_.str(), "\nERROR reading line 2") << text;
    }
    EXPECT_EQ(ReadDump(folder_.Path("absent.dmp"), image_), 0);
}

TEST(TextHelpers, HexDigits) {
    EXPECT_EQ(HexValue('7'), 7);
    EXPECT_EQ(HexValue('c'), 12);
    EXPECT_EQ(HexValue('F'), 15);
    EXPECT_EQ(HexValue('g'), -1);
    EXPECT_EQ(HexDigit(11, true), 'B');
    EXPECT_EQ(HexDigit(11, false), 'b');
    // Values outside 0 to 15 give the byte 0xFF, cast to char because plain char may be signed.
    EXPECT_EQ(HexDigit(16, true), static_cast<char>(0xFF));
    EXPECT_EQ(HexDigit(-1, true), static_cast<char>(0xFF));
}

TEST(TextHelpers, MacTexts) {
    std::array<WORD, 3> words{};
    // The result tells the two notations apart: 2 for pairs with dashes, 1 for twelve plain
    // digits, 0 for a refusal.
    EXPECT_EQ(ParseMac(words, "00-01-02-03-04-05"), 2);
    EXPECT_EQ(words, (std::array<WORD, 3>{0x0100, 0x0302, 0x0504}));
    std::string text;
    EXPECT_EQ(FormatMac(text, words), 1);
    EXPECT_EQ(text, "00-01-02-03-04-05");
    EXPECT_EQ(ParseMac(words, "0000AABBCCDD"), 1);
    EXPECT_EQ(words, (std::array<WORD, 3>{0x0000, 0xBBAA, 0xDDCC}));
    words = {1, 2, 3};
    // Too few digits, an x in place of a digit, and bytes above 0x7F in a digit or separator
    // position. The literals are split because a hex escape would otherwise swallow the hex digits
    // that follow it.
    for (const char* refused : {"0001020304", "00-01-02-03-04-0x",
                                "\x80"
                                "00102030405",
                                "00-01-02-03-04\xC3\xA9"
                                "05"}) {
        EXPECT_EQ(ParseMac(words, refused), 0) << refused;
    }
    // A refused text must leave the caller's words as they were.
    EXPECT_EQ(words, (std::array<WORD, 3>{1, 2, 3}));
}

TEST(TextHelpers, SerialTexts) {
    std::array<WORD, 6> words{};
    // The first character goes into the low byte: 'A' 0x41 and 'B' 0x42 give 0x4241. Unused words
    // are set to zero.
    EXPECT_EQ(SerialToWords(words, "AB1"), 1);
    EXPECT_EQ(words, (std::array<WORD, 6>{0x4241, 0x0031, 0, 0, 0, 0}));
    // Six words hold twelve characters, so the text is cut after "0123456789AB" and still
    // accepted.
    EXPECT_EQ(SerialToWords(words, "0123456789ABCDEF"), 1);
    EXPECT_EQ(words[5], 0x4241);
    EXPECT_EQ(SerialToWords(words, nullptr), 0);
    std::string text;
    // The line feed 0x0A comes out as a blank, and the zero byte after 'C' ends the text, so the
    // last word never shows.
    const std::array<WORD, 4> stored = {0x4241, 0x0A31, 0x0043, 0x4444};
    EXPECT_EQ(WordsToText(text, stored), 1);
    EXPECT_EQ(text, "AB1 C");
}

TEST(TextHelpers, SrecordRecords) {
    std::string record;
    const Bytes bytes = {0x12, 0x34};
    // The count 07 is 4 address bytes, 2 data bytes and the checksum. The bytes 07+10+12+34 add up
    // to 0x5D, whose complement is A2.
    ASSERT_TRUE(BuildS3Record(record, bytes, 0x00001000));
    EXPECT_EQ(record, "S307000010001234A2");
    ASSERT_TRUE(BuildS3Record(record, {}, 0));
    EXPECT_EQ(record, "S30500000000FA");
    // The count is one byte: 4 + 250 + 1 = 255 just fits, and 251 data bytes would need 256.
    EXPECT_FALSE(BuildS3Record(record, Bytes(251), 0));
    EXPECT_TRUE(BuildS3Record(record, Bytes(250), 0));
    EXPECT_EQ(record.size(), 4u + 2 * 255);

    std::string text = "070000100012349999";
    // Sums the first 14 characters and replaces what follows them, so the 9999 is gone from the
    // result.
    EXPECT_TRUE(AppendSrecChecksum(text, 14));
    EXPECT_EQ(text, "07000010001234A2");
    text = "07G0";
    EXPECT_FALSE(AppendSrecChecksum(text, 0));
    text = "070";
    EXPECT_FALSE(AppendSrecChecksum(text, 0));
}

TEST(TextHelpers, HexLists) {
    std::array<BYTE, 8> out{};
    // With items of 2 bytes, 1234 is stored as 34 12, and 9a is widened to 9A 00. The semicolon
    // ends the list, so 77 is not counted.
    EXPECT_EQ(ParseHexList(out, "1234,5678 9a ; comment, 77", 2), 3);
    EXPECT_EQ(out[0], 0x34);
    EXPECT_EQ(out[1], 0x12);
    EXPECT_EQ(out[4], 0x9A);
    EXPECT_EQ(out[5], 0x00);
    EXPECT_EQ(ParseHexList(out, "01 02 zz 03", 1), 2);  // a stray character ends the list
    // These fail instead of ending the list: too many digits for the item size, a bad character
    // inside a number, five 2-byte items for 8 bytes of room, and an item size of 5.
    EXPECT_EQ(ParseHexList(out, "12345", 2), -1);
    EXPECT_EQ(ParseHexList(out, "12g", 2), -1);
    EXPECT_EQ(ParseHexList(out, "1 2 3 4 5", 2), -1);
    EXPECT_EQ(ParseHexList(out, "1", 5), -1);
    EXPECT_EQ(ParseHexList(out, "aabbccdd", 4), 1);
    EXPECT_EQ(out[3], 0xAA);
    EXPECT_EQ(ParseHexList(out, "", 2), 0);
}

}  // namespace
}  // namespace romsmith
