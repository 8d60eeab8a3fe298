// Cross-checks against srecord, which nobody here wrote: its files load here with the same bytes
// at the same addresses, it reads our files as the same data, and its CRC-16 (the bit-reflected
// 0x8005 polynomial, seed 0) agrees with the production-data checksum.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/pda_list.h"
#include "romsmith/srec_export.h"
#include "srecord_tools.h"
#include "test_support.h"

namespace romsmith {
namespace {

using testing::CapturedLog;
using testing::ReadFile;
using testing::RunTool;
using testing::TempFolder;

// Bytes for consecutive addresses, the first at address. The same blocks feed srec_cat and serve
// as the expected result.
struct Block {
    DWORD address;
    std::vector<BYTE> bytes;
};

// Gives the same bytes for the same seed on every run, so a failure can be repeated. The
// arithmetic relies on unsigned wrap-around, and the byte comes from bits 16 to 23 because the low
// bits of such a generator repeat after short periods.
std::vector<BYTE> Pattern(std::size_t size, unsigned seed) {
    std::vector<BYTE> bytes(size);
    unsigned state = seed;
    for (BYTE& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<BYTE>(state >> 16);
    }
    return bytes;
}

// Flattens blocks to one entry per address, so that a comparison does not depend on how the data
// is split into pieces. If blocks overlapped, the later one would win; those used here do not.
std::map<DWORD, BYTE> ByAddress(const std::vector<Block>& blocks) {
    std::map<DWORD, BYTE> bytes;
    for (const Block& block : blocks) {
        for (std::size_t i = 0; i < block.bytes.size(); ++i) {
            bytes[block.address + static_cast<DWORD>(i)] = block.bytes[i];
        }
    }
    return bytes;
}

// Flattens the image in the same way but reports a repeated address: emplace then keeps the first
// byte and returns false, which fails the test.
std::map<DWORD, BYTE> ByAddress(CFirmwareImage& image) {
    std::map<DWORD, BYTE> bytes;
    for (const auto& [address, byte] : testing::Bytes(image)) {
        EXPECT_TRUE(bytes.emplace(address, byte).second) << "address held twice: " << address;
    }
    return bytes;
}

// srec_cat arguments that put each block's bytes (written to a binary file) at its address.
std::vector<std::string> SrecCatInputs(const TempFolder& folder, const std::vector<Block>& blocks) {
    // Files are named by index so that blocks do not overwrite each other. srec_cat takes a binary
    // file as starting at address 0, and -offset moves it to the block's address; both options
    // belong to the file named before them.
    std::vector<std::string> args;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string bin =
            folder.Write("block" + std::to_string(i) + ".bin",
                         std::string(blocks[i].bytes.begin(), blocks[i].bytes.end()));
        args.insert(args.end(), {bin, "-binary", "-offset", std::to_string(blocks[i].address)});
    }
    return args;
}

// addressLength is in bytes and selects the data record type: 2 for S1, 3 for S2, 4 for S3.
// blockSize is the number of data bytes per record.
struct SrecCatCase {
    int addressLength;
    int blockSize;
    std::vector<Block> blocks;
};

class SrecCatFiles : public ::testing::TestWithParam<SrecCatCase> {};

TEST_P(SrecCatFiles, LoadWithTheSameBytesAtTheSameAddresses) {
    // Declares srecCat, or fails and leaves the test if the program is not found. The macro
    // asserts, which returns from the enclosing function, so it belongs directly in the test body.
    REQUIRE_SRECORD_TOOL(srecCat, "srec_cat");
    const SrecCatCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("made-by-srec-cat.hex");
    std::vector<std::string> args = {srecCat};
    const auto inputs = SrecCatInputs(folder, c.blocks);
    args.insert(args.end(), inputs.begin(), inputs.end());
    args.insert(args.end(), {"-execution-start-address=0x1234", "-o", path,
                             "-address-length=" + std::to_string(c.addressLength),
                             "-output-block-size=" + std::to_string(c.blockSize)});
    const auto made = RunTool(args);
    ASSERT_EQ(made.status, 0) << made.output;

    CapturedLog log;
    CFirmwareInfo info(&log);
    CFirmwareImage image;
    EXPECT_GT(info.LoadFromFile(path, &image, nullptr), 0) << log.Text();
    EXPECT_EQ(ByAddress(image), ByAddress(c.blocks));
    EXPECT_TRUE(image.HasExecutionAddress());
    EXPECT_EQ(image.ExecutionAddress(), 0x1234u);
    // Its header and record count lines are read and ignored.
    EXPECT_EQ(log.Text(), "Info records ignored.\nInfo records ignored.\n");
}

// The second case ends at 0xEFFFFF, the last address below the reserved area. In the third, 250
// data bytes, 4 address bytes and the checksum make a count of 255, the most one byte holds, and
// its blocks are given in descending order.
INSTANTIATE_TEST_SUITE_P(
    AddressLengths, SrecCatFiles,
    ::testing::Values(
        SrecCatCase{2, 16, {{0x0100, Pattern(300, 1)}, {0x8000, Pattern(5000, 2)}}},
        SrecCatCase{3, 32, {{0x10000, Pattern(4100, 3)}, {0xEFFF00, Pattern(256, 4)}}},
        SrecCatCase{4, 250, {{0x7EFE00, Pattern(512, 5)}, {0x3F0000, Pattern(70000, 6)}}}));

// Exports one image to ours_ before each test, for the srecord tools to read. folder_ must stay
// declared before ours_, whose initialiser uses it. The block at 0x1FFF0 crosses 0x20000, so its
// addresses change in the upper 16 bits midway.
class ExportedFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        blocks_ = {{0x3F0000, Pattern(5000, 7)}, {0x1FFF0, Pattern(0x40, 8)}, {0x10, {0xAB}}};
        for (const Block& block : blocks_) {
            ASSERT_TRUE(image_.Append(block.bytes.data(), block.address,
                                      static_cast<WORD>(block.bytes.size())));
        }
        image_.SetExecutionAddress(0x3F0000);
        ASSERT_GT(ExportSrec(ours_, image_, nullptr), 0);
    }

    TempFolder folder_;
    std::string ours_ = folder_.Path("ours.hex");
    std::vector<Block> blocks_;
    CFirmwareImage image_;
};

// srec_cmp compares the data and not the text, so the two files may differ in header and record
// length.
TEST_F(ExportedFiles, CompareEqualWithSrecCatsOwn) {
    REQUIRE_SRECORD_TOOL(srecCat, "srec_cat");
    REQUIRE_SRECORD_TOOL(srecCmp, "srec_cmp");
    const std::string reference = folder_.Path("reference.hex");
    std::vector<std::string> args = {srecCat};
    const auto inputs = SrecCatInputs(folder_, blocks_);
    args.insert(args.end(), inputs.begin(), inputs.end());
    args.insert(args.end(), {"-execution-start-address=0x3F0000", "-o", reference});
    ASSERT_EQ(RunTool(args).status, 0);

    const auto compared = RunTool({srecCmp, ours_, reference});
    EXPECT_EQ(compared.status, 0) << compared.output;
}

TEST_F(ExportedFiles, ReadBySrecCatAsTheSameBytes) {
    REQUIRE_SRECORD_TOOL(srecCat, "srec_cat");
    for (const Block& block : blocks_) {
        const std::string bin = folder_.Path("back.bin");
        const DWORD end = block.address + static_cast<DWORD>(block.bytes.size());
        // -crop keeps the addresses from the block's start up to, but not including, end. The
        // negative offset then moves them to 0, since a binary file would otherwise begin with
        // filler up to the block's address. For 0x1FFF0 this crops 131056 to 131120 and shifts by
        // -131056.
        const auto read =
            RunTool({srecCat, ours_, "-crop", std::to_string(block.address), std::to_string(end),
                     "-offset", '-' + std::to_string(block.address), "-o", bin, "-binary"});
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(ReadFile(bin), std::string(block.bytes.begin(), block.bytes.end()))
            << std::hex << block.address;
    }
}

// srec_info prints inclusive ends: 0x3F0000 plus 5000 bytes ends at 0x3F1387, and the single byte
// at 0x10 is its own range.
TEST_F(ExportedFiles, SrecInfoSeesTheRangesAndExecutionAddress) {
    REQUIRE_SRECORD_TOOL(srecInfo, "srec_info");
    const auto info = RunTool({srecInfo, ours_});
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Execution Start Address: 003F0000"), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("000010 - 000010"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("01FFF0 - 02002F"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("3F0000 - 3F1387"), std::string::npos) << info.output;
}

// The checksum srec_cat computes over the file's bytes.
WORD SrecCatCrc16(const std::string& srecCat, const TempFolder& folder,
                  const std::vector<BYTE>& bytes) {
    const std::string in = folder.Write("crc-input.bin", std::string(bytes.begin(), bytes.end()));
    const std::string out = folder.Path("crc.bin");
    const std::string at = std::to_string(bytes.size());
    // The filter adds the CRC as two bytes just after the data, low byte first; the crop keeps
    // those two and the offset moves them to 0. For 9 input bytes they sit at 9 and 10. -xmodem
    // sets the seed to 0, -least-to-most selects the reflected bit order and ibm the 0x8005
    // polynomial.
    const auto run = RunTool({srecCat, in, "-binary", "-crc16-l-e", at, "-xmodem", "-least-to-most",
                              "-polynomial", "ibm", "-crop", at, std::to_string(bytes.size() + 2),
                              "-offset", "-" + at, "-o", out, "-binary"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string crc = ReadFile(out);
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // by hand before returning.
    if (crc.size() != 2) {
        ADD_FAILURE() << "srec_cat gave " << crc.size() << " bytes";
        return 0;
    }
    // The casts to BYTE matter where char is signed: a byte of 0x80 or more would otherwise extend
    // its sign into the upper bits.
    return static_cast<WORD>(static_cast<BYTE>(crc[0]) | static_cast<BYTE>(crc[1]) << 8);
}

TEST(Crc16BySrecCat, MatchesOnRawBytes) {
    REQUIRE_SRECORD_TOOL(srecCat, "srec_cat");
    TempFolder folder;
    const std::string check = "123456789";
    const std::vector<BYTE> checkBytes(check.begin(), check.end());
    // 0xBB3D is the published check value of this CRC for the digits 1 to 9, so Crc16 is also
    // tested without the tool's help.
    EXPECT_EQ(Crc16(0, checkBytes.data(), checkBytes.size()), 0xBB3D);
    for (const std::vector<BYTE>& bytes : {checkBytes, Pattern(1, 9), Pattern(1021, 10)}) {
        EXPECT_EQ(Crc16(0, bytes.data(), bytes.size()), SrecCatCrc16(srecCat, folder, bytes));
    }
}

// Each record's first word counts the words after it, so the three take 5, 8 and 6 words. The end
// record adds 3: its size, its code and the checksum.
TEST(Crc16BySrecCat, MatchesThePdaChecksum) {
    REQUIRE_SRECORD_TOOL(srecCat, "srec_cat");
    TempFolder folder;
    CPdaList pda;
    const std::vector<WORD> mac = {4, 0x0101, 0x1100, 0x3322, 0x5544};
    const std::vector<WORD> serial = {7, 0x0003, 0x4241, 0x3331, 0, 0, 0, 0};
    const std::vector<WORD> platform = {5, 0x0008, 0x8001, 1, 2, 3};
    for (const auto* record : {&mac, &serial, &platform}) {
        ASSERT_GE(pda.Insert(*record), 1);
    }
    std::array<WORD, CPdaList::kMaxWords> words{};
    const WORD count = pda.Serialise(words);
    ASSERT_EQ(count, 5 + 8 + 6 + 3);
    // The checksum covers the records and the end record's first two words.
    std::vector<BYTE> bytes;
    // Stops before the last word, which is the checksum itself, and lays each word out low byte
    // first: 21 words become 42 bytes.
    for (WORD i = 0; i + 1 < count; ++i) {
        bytes.push_back(static_cast<BYTE>(words[i]));
        bytes.push_back(static_cast<BYTE>(words[i] >> 8));
    }
    const WORD expected = SrecCatCrc16(srecCat, folder, bytes);
    EXPECT_EQ(words[count - 1], expected);
    EXPECT_EQ(pda.ComputeCrc(), expected);
    // These four bytes are the words 2 and 0 of an end record with no records before it.
    EXPECT_EQ(SrecCatCrc16(srecCat, folder, {0x02, 0x00, 0x00, 0x00}), 0xB801);
}

}  // namespace
}  // namespace romsmith
