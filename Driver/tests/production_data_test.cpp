/*
 * Exercises the driver's reading and writing of production data against a simulated card. A
 * serialised record area is written through the driver and then checked in the card's own memory,
 * through the driver's read and by recomputing its checksum with an outside tool. The card's
 * command log shows what a write issued, counted from a log position taken once the machine has
 * started. Later tests cover cards that do not tell their generation and writes that must be
 * refused.
 */
#include "hvxwnds/production_data.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "card/card_memory_map.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "record_ids.h"
#include "romsmith/pda_list.h"
#include "srecord_tools.h"
#include "test_machine.h"
#include "test_support.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;
using hvw::card::FlashLayoutFor;

// A production data area as the firmware tool makes it: two records, the end record and its
// checksum.
Bytes SerialisedArea() {
    romsmith::CPdaList list;
    // The first word of each record counts the words after it: 4 here, for the code 0x0004 and
    // three words of data, and 7 in the next one.
    const std::array<WORD, 5> address = {4, 0x0004, 0x4802, 0x2456, 0x0110};
    const std::array<WORD, 8> domain = {7, 0x0103, 0x0001, 0x0010, 0, 0, 0, 0};
    EXPECT_EQ(list.Insert(address), 1);
    EXPECT_GE(list.Insert(domain), 1);
    std::array<WORD, 512> words{};
    const WORD count = list.Serialise(words);
    // Two bytes per word, low byte first: 0x4802 is stored as 02 48.
    Bytes bytes(2u * count);
    for (WORD i = 0; i < count; ++i) {
        StoreLe16(bytes.data() + 2 * i, words[i]);
    }
    return bytes;
}

// Whether the words read make a whole area whose stored checksum is its own.
bool ChecksumHolds(const Bytes& bytes) {
    std::vector<WORD> words(bytes.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = LoadLe16(bytes.data() + 2 * i);
    }
    romsmith::CPdaList list;
    list.Merge(words);
    // An empty list is ruled out first, so bytes that yield no records fail whatever the two
    // checksums are.
    return !list.IsEmpty() && list.StreamCrc() == list.StoredCrc();
}

// srec_cat's CRC-16 of the bytes (the checksum's algorithm, computed by somebody else).
WORD SrecCatCrc16(const std::string& srec_cat, const Bytes& bytes) {
    romsmith::testing::TempFolder folder;
    const std::string in = folder.Write("area.bin", std::string(bytes.begin(), bytes.end()));
    const std::string out = folder.Path("crc.bin");
    const std::string at = std::to_string(bytes.size());
    // The tool puts the CRC right behind the data, cuts away everything else and moves the rest
    // down to address 0. For 100 input bytes the CRC lands at 100 and 101, the crop keeps 100 up
    // to 102, and the offset of -100 leaves a file of just those two bytes.
    const auto run = romsmith::testing::RunTool({srec_cat, in, "-binary", "-crc16-l-e", at,
                                                 "-xmodem", "-least-to-most", "-polynomial", "ibm",
                                                 "-crop", at, std::to_string(bytes.size() + 2),
                                                 "-offset", "-" + at, "-o", out, "-binary"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string crc = romsmith::testing::ReadFile(out);
    // Output of another size gives 0 instead of a read past its end.
    return crc.size() == 2 ? LoadLe16(reinterpret_cast<const UCHAR*>(crc.data())) : 0;
}

// The commands written since `from`, record reads left out.
std::vector<hvw::card::IssuedCommand> CommandsAfter(const TestMachine& machine, std::size_t from) {
    std::vector<hvw::card::IssuedCommand> commands;
    const auto& log = machine.card.Inspect().CommandLog();
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].code != CMD_ACCESS_READ) {
            commands.push_back(log[i]);
        }
    }
    return commands;
}

// The parameter is the card generation. Each test gets a freshly started machine, and the
// violations are looked at after the halt, so those made while halting count too.
class ProductionData : public ::testing::TestWithParam<std::uint16_t> {
  protected:
    void SetUp() override { ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS); }
    void TearDown() override {
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty());
    }

    TestMachine machine{OfGeneration(GetParam())};
};

TEST_P(ProductionData, WrittenAreaReadsBackWithItsChecksumAndAtMost1024Bytes) {
    const Bytes area = SerialisedArea();
    ASSERT_TRUE(ChecksumHolds(area));
    const hvw::card::FlashLayout& layout = FlashLayoutFor(GetParam());
    // Taken after SetUp has started the machine, so the start's own commands stay out of the
    // comparison below.
    const std::size_t from = machine.card.Inspect().CommandLog().size();
    // Twice the size the read may fill, with a pattern that shows which bytes were left alone.
    Bytes read(2048, 0xAB);
    machine.Run([&](AdapterContext& adapter) {
        EXPECT_TRUE(WriteProductionData(adapter, area.data(), static_cast<ULONG>(area.size())));
        EXPECT_TRUE(ReadProductionData(adapter, read.data(), 2048));
    });
    // Looks into the card directly, so a write and a read that are wrong in the same way cannot
    // hide each other.
    EXPECT_EQ(machine.card.Inspect().Memory(layout.production_data, area.size()), area);

    // Beside the identity reads: initialise, download, program, initialise.
    std::vector<hvw::card::IssuedCommand> commands = CommandsAfter(machine, from);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].code, CMD_INITIALIZE);
    EXPECT_EQ(commands[1].code, CMD_DOWNLOAD);
    // The download takes the address as low word, then high word, then the length in bytes: an
    // address of 0x00123456 would go out as 0x3456, 0x0012.
    EXPECT_EQ(commands[1].params, (std::array<std::uint16_t, 3>{
                                      static_cast<std::uint16_t>(layout.production_data),
                                      static_cast<std::uint16_t>(layout.production_data >> 16),
                                      static_cast<std::uint16_t>(area.size())}));
    EXPECT_EQ(commands[2].code, CMD_PROGRAM);
    EXPECT_EQ(commands[3].code, CMD_INITIALIZE);

    // The parse gets the full 1024 bytes, so whatever follows the area must not disturb its
    // records or checksum.
    EXPECT_TRUE(ChecksumHolds(Bytes(read.begin(), read.begin() + 1024)));
    REQUIRE_SRECORD_TOOL(srec_cat, "srec_cat");
    // The last two bytes of the area are the stored checksum, which does not cover itself.
    const Bytes covered(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(area.size() - 2));
    EXPECT_EQ(LoadLe16(read.data() + area.size() - 2), SrecCatCrc16(srec_cat, covered));
    EXPECT_EQ(Bytes(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(area.size())), area);
    EXPECT_EQ(Bytes(read.begin() + 1024, read.end()), Bytes(1024, 0xAB)) << "1024 bytes at most";
}

TEST_P(ProductionData, APortThatDoesNotOpenFailsTheRead) {
    // Set after SetUp, so the machine has started normally and the fault meets just this read. The
    // buffer must come back with its pattern intact.
    machine.card.Faults().aux_port_never_settles = true;
    Bytes read(16, 0xAB);
    machine.Run([&](AdapterContext& adapter) {
        EXPECT_FALSE(ReadProductionData(adapter, read.data(), 16));
    });
    EXPECT_EQ(read, Bytes(16, 0xAB));
}

INSTANTIATE_TEST_SUITE_P(Generations, ProductionData, ::testing::Values(1, 2),
                         [](const auto& info) {
                             return "Generation" + std::to_string(info.param);
                         });

// Without a MAC identity word to go by, the card is taken for generation 2, also when the
// record stops short of the word (nothing past it is read).
TEST(ProductionDataGeneration, AnUnreadableOrShortIdentityMeansGeneration2) {
    const Bytes area = SerialisedArea();
    for (const bool missing : {true, false}) {
        // The card is laid out as generation 2 but its identity is hidden, so the area reads back
        // correctly if the driver falls back to that generation's address.
        hvw::card::CardProfile profile = OfGeneration(2);
        profile.production_data = area;
        profile.record_overrides[RID_MAC_IDENTITY] =
            missing ? std::nullopt : std::optional(std::vector<std::uint16_t>{0x0031, 0x0000});
        TestMachine machine(profile);
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
        Bytes read(area.size(), 0);
        machine.Run([&](AdapterContext& adapter) {
            EXPECT_TRUE(ReadProductionData(adapter, read.data(), static_cast<ULONG>(area.size())));
        });
        EXPECT_EQ(read, area) << (missing ? "missing" : "short");
        machine.Halt();
    }
}

// A block the download buffer cannot take, or a buffer whose place the firmware never told, is
// refused before the card is initialised.
TEST(ProductionDataWrite, RefusedBeforeTheFirstInitialise) {
    const Bytes area(0x2002, 0x11);
    for (const bool buffer_known : {true, false}) {
        hvw::card::CardProfile profile = BridgeProfile();
        if (!buffer_known) {
            profile.record_overrides[RID_DOWNLOAD_BUFFER] = std::nullopt;
        }
        TestMachine machine(profile);
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
        const std::size_t from = machine.card.Inspect().CommandLog().size();
        // Each pass has one reason to fail: 0x2002 bytes are too many for the known buffer, while
        // 8 bytes are so few that just the missing buffer record can be to blame.
        const ULONG bytes = buffer_known ? 0x2002 : 8;
        machine.Run([&](AdapterContext& adapter) {
            EXPECT_FALSE(WriteProductionData(adapter, area.data(), bytes));
        });
        EXPECT_TRUE(CommandsAfter(machine, from).empty()) << buffer_known;
        machine.Halt();
    }
}

}  // namespace
}  // namespace hvxwnds::testing
