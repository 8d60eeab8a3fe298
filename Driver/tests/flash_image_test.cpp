// A firmware image made by srec_cat, which nobody here wrote, programmed the way the firmware
// tool sends it and read back through the auxiliary port.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "aux_record.h"
#include "card/card_memory_map.h"
#include "hvxwnds/aux_port.h"
#include "hvxwnds/flash_download.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "srecord_tools.h"
#include "test_machine.h"
#include "test_support.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;

// The largest data part of one record. It is even, so a full block is made of whole 16-bit words.
constexpr WORD kToolBlockBytes = 2042;
constexpr DWORD kFlashBoundary = 0x10000;
// Past a 64 KB boundary of card memory, so that blocks must stop there.
constexpr std::size_t kImageBytes = 0x10000 + 3000;
constexpr ULONG kReadViewBits = 0x60000;  // bits 17 and 18, cleared in generation 1's view

// One run: the generation the card reports, the way it is attached, and the name that becomes the
// test's suffix.
struct ImageCase {
    const char* name;
    std::uint16_t generation;
    hvw::card::CardProfile profile;
};

class FlashImage : public ::testing::TestWithParam<ImageCase> {
  protected:
    static hvw::card::CardProfile Profile() {
        hvw::card::CardProfile profile = GetParam().profile;
        // The generation is written into the identity the card reports, so the driver finds it
        // there. It must match the generation used for the flash layout in the test.
        profile.mac_identity.major = GetParam().generation;
        return profile;
    }

    // The parameter is already set when the fixture is constructed, so the card can be built from
    // it here.
    TestMachine machine{Profile()};
};

Bytes RandomBytes(std::size_t size) {
    // The fixed seed gives the same image on every run, so a failure can be repeated.
    std::mt19937 random(2410);
    Bytes bytes(size);
    for (UCHAR& byte : bytes) {
        byte = static_cast<UCHAR>(random());
    }
    return bytes;
}

// The source bytes go through srec_cat into a hex file, from there into CFirmwareImage, then in
// blocks through ProgramAuxRecord onto the card, and back through ReadAux. Comparing the two ends
// covers the whole path; the command log is checked on the way.
TEST_P(FlashImage, ProgrammedInToolBlocksReadsBackAsTheSourceBytes) {
    REQUIRE_SRECORD_TOOL(srec_cat, "srec_cat");
    const ULONG base = hvw::card::FlashLayoutFor(GetParam().generation).image;
    const Bytes source = RandomBytes(kImageBytes);
    romsmith::testing::TempFolder folder;
    const std::string bin = folder.Write("image.bin", std::string(source.begin(), source.end()));
    const std::string hex = folder.Path("image.hex");
    // The offset places the first byte of the binary at the start of the card's image area, and
    // four-byte addresses leave room for the full card address.
    const auto made =
        romsmith::testing::RunTool({srec_cat, bin, "-binary", "-offset", std::to_string(base),
                                    "-execution-start-address=0", "-o", hex, "-address-length=4"});
    ASSERT_EQ(made.status, 0) << made.output;
    romsmith::CFirmwareImage image;
    ASSERT_GT(romsmith::CFirmwareInfo().LoadFromFile(hex, &image, nullptr), 0);

    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Taken after the start, whose own commands would otherwise be counted.
    const std::size_t from = machine.card.Inspect().CommandLog().size();
    struct Block {
        DWORD start;
        WORD length;
    };
    std::vector<Block> blocks;
    machine.Run([&](AdapterContext& adapter) {
        ASSERT_TRUE(SetAuxPort(adapter, TRUE));
        image.Rewind();
        // One buffer serves all blocks: the header plus the largest data part.
        Bytes record(AUX_RECORD_HEADER_BYTES + kToolBlockBytes);
        DWORD start = 0;
        WORD length = 0;
        // NextChunk puts the data directly behind the header space and reports its address and
        // length, so the header can only be filled in afterwards.
        while (image.NextChunk(record.data() + AUX_RECORD_DATA_OFFSET, &start, &length,
                               kToolBlockBytes, kFlashBoundary)) {
            StoreLe32(record.data() + AUX_RECORD_ADDRESS_OFFSET, start);
            StoreLe16(record.data() + AUX_RECORD_LENGTH_OFFSET, length);
            EXPECT_TRUE(ProgramAuxRecord(adapter, record.data(), FALSE)) << start;
            blocks.push_back({start, length});
        }
    });
    // Counting and walking the chunks must use the same size and boundary, or the two numbers
    // would differ.
    ASSERT_EQ(blocks.size(), image.ChunkCount(kToolBlockBytes, kFlashBoundary));

    const auto& log = machine.card.Inspect().CommandLog();
    ASSERT_EQ(log.size() - from, 2 * blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        // The first and last byte must lie in the same 64 KB. A block of 192 bytes at 0x7EFF40
        // ends at 0x7EFFFF, and both give 0x7E; without the - 1 it would seem to cross.
        EXPECT_EQ(block.start / kFlashBoundary, (block.start + block.length - 1) / kFlashBoundary);
        // Each block leaves two log entries, CMD_DOWNLOAD and then CMD_PROGRAM, so block i starts
        // at from + 2 * i.
        const auto& download = log[from + 2 * i];
        EXPECT_EQ(download.code, CMD_DOWNLOAD);
        EXPECT_EQ(download.params,
                  (std::array<std::uint16_t, 3>{static_cast<std::uint16_t>(block.start),
                                                static_cast<std::uint16_t>(block.start >> 16),
                                                block.length}));
        EXPECT_EQ(log[from + 2 * i + 1].code, CMD_PROGRAM);
    }

    // Generation 1 shows its flash for reading at another address than the one it is programmed
    // at. Clearing the two bits turns 0x7E0000, for example, into 0x780000.
    const ULONG read_base = GetParam().generation == 1 ? base & ~kReadViewBits : base;
    Bytes read(source.size());
    machine.Run([&](AdapterContext& adapter) {
        for (std::size_t done = 0; done < read.size(); done += kToolBlockBytes) {
            // The 68536 bytes are read as 33 pieces of 2042 and one of 1150. Both sizes are even,
            // so halving them for the word count loses nothing.
            const std::size_t bytes = std::min<std::size_t>(kToolBlockBytes, read.size() - done);
            ReadAux(adapter, read.data() + done, read_base + static_cast<ULONG>(done),
                    static_cast<ULONG>(bytes / 2));
        }
    });
    EXPECT_EQ(read, source);
    // The fixture has no teardown of its own, so the adapter is halted here, before the check, to
    // include what the halt itself does.
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Generations, FlashImage,
                         ::testing::Values(ImageCase{"Generation1Ports", 1, BridgeProfile()},
                                           ImageCase{"Generation2Ports", 2, BridgeProfile()},
                                           ImageCase{"Generation1Memory", 1, MemoryMappedProfile()},
                                           ImageCase{"Generation2Memory", 2,
                                                     MemoryMappedProfile()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hvxwnds::testing
