/*
 * Checks the text shown to the user about a list of files: what each holds, its address ranges and
 * its size. The tests write small files of several kinds to a temporary folder, pass their paths
 * with a selected flag to BuildFileInfoReport, and compare the whole text, blanks and line ends
 * included. Any change of wording or spacing in the report therefore shows up here. Firmware files
 * are put together from S-records, where records at special high addresses carry descriptions and
 * the others carry data.
 */
#include "romsmith/file_info_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "srec_line.h"
#include "test_support.h"

namespace romsmith {
namespace {

using testing::LongBytes;
using testing::SrecLine;
using testing::TempFolder;
using testing::WordBytes;

// The S7 record that closes an S-record file: a count of 5, a zero start address and the checksum
// FA.
const std::string kS7 = "S70500000000FA\n";

// One description record. Its first word counts the words after it, so {5, 1, ...} has five more.
std::string Information(const std::vector<WORD>& words) {
    return SrecLine(3, 0xFF200000, WordBytes(words)) + "\n";
}

TEST(FileInfoReport, EmptyOrNothingSelected) {
    const FileInfoReport none = BuildFileInfoReport({});
    EXPECT_EQ(none.text, "There were no files in the list. Add a file and try again.");
    EXPECT_EQ(none.caption, "No File Info");
    EXPECT_TRUE(none.exclamation);
    // With two items and none selected there is nothing to describe, and the message differs from
    // the one for an empty list.
    const std::vector<FileInfoItem> two = {{"a.hex", false}, {"b.hex", false}};
    const FileInfoReport unselected = BuildFileInfoReport(two);
    EXPECT_EQ(unselected.text,
              "There were no files selected. Select a file from the list and try again.");
    EXPECT_EQ(unselected.caption, "No File Info");
}

TEST(FileInfoReport, DescribesAFirmwareFile) {
    TempFolder folder;
    // An identity record holds the component, variant, major and minor in that order, so {21, 2,
    // 1, 4} reads as version 1.4.2 of the primary and {31, 0, 1, 10} as 1.10.0 of the station. In
    // {6, 2, 1, 3, 2, 4, 9} the tail is variant 2 and range 4..9. The records at 0xFF000000 are
    // plug records, and code 0xFFFFFFFF is listed as [filename].
    std::string text = Information({5, 1, 21, 2, 1, 4}) + Information({5, 1, 31, 0, 1, 10}) +
                       Information({5, 4, 0x8001, 0, 0, 0}) + Information({5, 4, 0xA, 0, 0, 0}) +
                       Information({6, 2, 1, 3, 2, 4, 9}) +
                       SrecLine(3, 0xFF000000, LongBytes({0x101, 0x10, 6})) + "\n" +
                       SrecLine(3, 0xFF000000, LongBytes({0xFFFFFFFF, 0x20, 8})) + "\n";
    // Pairs of 0x80-byte records lie end to end up to 0x1FFF, so 64 records must be reported as
    // one range.
    for (DWORD a = 0; a < 0x2000; a += 0x100) {
        text += SrecLine(3, a, std::vector<BYTE>(0x100 / 2, 1)) + "\n";
        text += SrecLine(3, a + 0x80, std::vector<BYTE>(0x100 / 2, 2)) + "\n";
    }
    // Three bytes away from the rest open a second range. The total is 0x2000 + 3 = 8195 bytes, so
    // the description and plug records do not count as data.
    text += SrecLine(3, 0x10000, {1, 2, 3}) + "\n" + kS7;
    const std::string path = folder.Write("FW.HEX", text);
    // A single item is described whether selected or not.
    const std::vector<FileInfoItem> items = {{path, false}};
    const FileInfoReport report = BuildFileInfoReport(items);
    EXPECT_EQ(report.caption, "File Info");
    EXPECT_FALSE(report.exclamation);
    EXPECT_EQ(report.text, path + "\n\n" +
                               "Contains PRIMARY firmware, version 1.4.2\n"
                               "Contains STATION firmware, version 1.10.0\n"
                               "File intended for RAM download\n"
                               "Plug records: 101, [filename]\n"
                               "Built for platforms: 8001, A\n"
                               "\n  Compatibility:\n"
                               "    Primary Firmware-Driver: Actor: Range=4..9 Variant=2\n\n"
                               "Data ranges:  (000000 - 001FFF)  (010000 - 010002)  \n"
                               "Total data size (in decimal): 8195 bytes (2003 bytes in hex)\n");
}

TEST(FileInfoReport, ClassifiesByExtension) {
    TempFolder folder;
    // This has the same extension as a firmware file, so its content has to tell the two apart.
    const std::string cis = folder.Write(
        "cis.hex",
        SrecLine(3, 0x7EFE00, {0x15, 0x05, 0x05, 0x00, 'A', 0x00, 0x00, 0xFF}) + "\n" + kS7);
    std::string dumpText;
    // The decimal numbers 0 to 5000 are read as hex addresses, which gives six separate ranges of
    // two bytes. Six are enough to show the line break after the fourth range.
    for (int i = 0; i < 6; ++i) {
        dumpText += std::to_string(i * 1000) + ": 0102\n";
    }
    const std::string dump = folder.Write("flash.DMP", dumpText);
    // The mixed case in .DMP and .Pda shows that the extension is compared without regard to case.
    // The record with code 0 ends the data and is not listed, and the codes come out ascending as
    // 8, 101.
    const std::string pda = folder.Write("card.Pda", "4 0101 1 2 3\n2 8 7\n2 0 0\n");
    // The length word 4 promises a code and three data words, but only two data words follow.
    const std::string badPda = folder.Write("bad.pda", "4 0101 1 2\n");
    const std::string broken = folder.Write("broken.hex", "S1zz\n");
    const std::string other = folder.Write("notes.txt", "hello");
    // The same path is listed twice, once unselected, and must appear once in the report. A file
    // that fails to load gets its own message and does not stop the ones after it.
    const std::vector<FileInfoItem> items = {{cis, true},    {dump, true},   {pda, true},
                                             {badPda, true}, {broken, true}, {other, false},
                                             {other, true}};
    // Stands between two descriptions, not after the last one.
    const std::string separator = "\n-----------------------------\n\n";
    EXPECT_EQ(
        BuildFileInfoReport(items).text,
        cis + "\n\n" + "File is probably a CIS for a 7162 MAC (and derivitives) based card\n" +
            "Plug records: \n" + "No Compatibility Information in file...\n" +
            "Data ranges:  (7EFE00 - 7EFE07)  \n" +
            "Total data size (in decimal): 8 bytes (8 bytes in hex)\n" + separator + dump + "\n\n" +
            "Plug records: \n" + "No Compatibility Information in file...\n" +
            "Data ranges:  (000000 - 000001)  (001000 - 001001)  (002000 - 002001)  "
            "(003000 - 003001)  \n(004000 - 004001)  (005000 - 005001)  \n"
            "Total data size (in decimal): 12 bytes (C bytes in hex)\n" +
            separator + pda + "\n\n" + "A PDA file. Contains PDR's: \n\n8, 101" + separator +
            badPda + "\n\n" + "An invalid PDA file\n" + separator + broken + "\n\n" +
            "Unable to load file.\n" + separator + other + "\n\n" + "Unrecognized file format\n");
}

}  // namespace
}  // namespace romsmith
