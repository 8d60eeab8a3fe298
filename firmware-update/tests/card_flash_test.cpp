// Programming through the card access: an image srec_cat made, the production data read,
// changed and written back, and each failure the tool reports with the card left as it says.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "card/card_memory_map.h"
#include "card_machine.h"
#include "hvxwnds/adapter_context.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "private_requests.h"
#include "romsmith/card_adapter.h"
#include "romsmith/card_messages.h"
#include "romsmith/firmware_info.h"
#include "srecord_tools.h"
#include "test_support.h"
#include "win32/message_box_api.h"

namespace romsmith::testing {
namespace {

using Bytes = std::vector<BYTE>;
using hvw::win32::WindowsVersion;

// Passed to ChunkCount with kAuxBlockBytes: a chunk is no longer than a block and ends where an
// address reaches a multiple of this, even when the block is not full.
constexpr DWORD kFlashBoundary = 0x10000;
// Past a 64 KB boundary of card memory, so that blocks must stop there.
constexpr std::size_t kImageBytes = 0x10000 + 3000;
constexpr WORD kMacCode = 0x0004;
constexpr WORD kDomainCode = 0x0103;

// The seed is fixed, so each call gives the same sequence and a failure can be repeated. Two calls
// with one size give equal bytes, and a shorter result is the start of a longer one.
Bytes RandomBytes(std::size_t size) {
    std::mt19937 random(2410);
    Bytes bytes(size);
    for (BYTE& byte : bytes) {
        byte = static_cast<BYTE>(random());
    }
    return bytes;
}

// srec_cat's S-records of the bytes placed at `base`, loaded as the tool loads a file.
void LoadThroughSrecCat(const Bytes& bytes, DWORD base, CFirmwareImage* image) {
    // The macro also declares the variable srec_cat, which the command below uses. The function
    // returns void because fatal assertions need that, so the image goes back through the pointer.
    REQUIRE_SRECORD_TOOL(srec_cat, "srec_cat");
    TempFolder folder;
    const std::string bin = folder.Write("image.bin", std::string(bytes.begin(), bytes.end()));
    const std::string hex = folder.Path("image.hex");
    // The offset moves the binary, which starts at zero, to the flash address. No output format is
    // named because srec_cat writes Motorola S-records by default, and four-byte addresses leave
    // room for bases such as 0x7E0000.
    const auto made = RunTool({srec_cat, bin, "-binary", "-offset", std::to_string(base),
                               "-execution-start-address=0", "-o", hex, "-address-length=4"});
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_GT(CFirmwareInfo().LoadFromFile(hex, image, nullptr), 0);
}

// srec_cat's CRC-16 of the bytes: the checksum's algorithm, computed by somebody else.
WORD SrecCatCrc16(const Bytes& bytes) {
    // Only EXPECT checks can be used in here, since the function returns a value and a fatal
    // assertion would need it to return void.
    const std::string srec_cat = FindOnPath("srec_cat");
    EXPECT_FALSE(srec_cat.empty());
    TempFolder folder;
    const std::string in = folder.Write("area.bin", std::string(bytes.begin(), bytes.end()));
    const std::string out = folder.Path("crc.bin");
    const std::string at = std::to_string(bytes.size());
    const auto run =
        RunTool({srec_cat, in, "-binary", "-crc16-l-e", at, "-xmodem", "-least-to-most",
                 "-polynomial", "ibm", "-crop", at, std::to_string(bytes.size() + 2), "-offset",
                 "-" + at, "-o", out, "-binary"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string crc = ReadFile(out);
    // The size is checked before the two bytes are loaded, so a failed run gives 0 instead of a
    // read past the end of the string.
    return crc.size() == 2 ? LoadLe16(reinterpret_cast<const BYTE*>(crc.data())) : 0;
}

// Gives the list as the card's memory holds it, low byte first: the word 0x0110 becomes the bytes
// 10 01. Serialise returns the number of words it used, and the last of them is the checksum that
// the production data test compares with srec_cat's.
Bytes AreaOf(const CPdaList& list) {
    std::array<WORD, CPdaList::kMaxWords> words{};
    const WORD count = list.Serialise(words);
    Bytes bytes(2u * count);
    for (WORD i = 0; i < count; ++i) {
        StoreLe16(bytes.data() + 2 * i, words[i]);
    }
    return bytes;
}

// The production data a card leaves the factory with: its MAC address and domain.
CPdaList FactoryPda() {
    CPdaList list;
    // The first word of a record counts the words after it, so 4 stands before a code and three
    // data words, and the whole record takes five. The domain record below follows the same rule
    // with 7 and eight words.
    const std::array<WORD, 5> address = {4, kMacCode, 0x4802, 0x2456, 0x0110};
    const std::array<WORD, 8> domain = {7, kDomainCode, 0x0001, 0x0010, 0, 0, 0, 0};
    list.Insert(address);
    list.Insert(domain);
    return list;
}

// Keeps each position in the order it was set, so a test can compare the whole sequence and not
// just the last value. The range starts at -1, -1, which no expected range equals, so a missing
// SetRange call shows up.
class RecordedProgress : public ProgressBar {
  public:
    void SetRange(short lower, short upper) override { range = {lower, upper}; }
    int SetPos(int position) override {
        positions.push_back(position);
        return 0;
    }
    std::pair<short, short> range{-1, -1};
    std::vector<int> positions;
};

// The name becomes the last part of the test's name, so it must be unique in the suite and hold
// only letters, digits and underscores.
struct CardCase {
    const char* name;
    WindowsVersion version;
    std::uint16_t generation;
};

// Each test gets a fresh machine with one card, built for its parameter. Addresses come from
// Layout(), so the same test body serves both controller generations.
class OnEachCard : public ::testing::TestWithParam<CardCase> {
  protected:
    static hvw::card::CardProfile Card() {
        hvw::card::CardProfile card = CardOfGeneration(GetParam().generation);
        card.production_data = AreaOf(FactoryPda());
        return card;
    }
    const hvw::card::FlashLayout& Layout() const {
        return hvw::card::FlashLayoutFor(GetParam().generation);
    }
    // Counts over the card's whole command log, which keeps growing from one run of the tool to
    // the next. A test with two runs must therefore compare with the count it took in between.
    std::size_t Downloads() {
        std::size_t count = 0;
        for (const auto& command : tool.Card().Inspect().CommandLog()) {
            count += command.code == CMD_DOWNLOAD ? 1 : 0;
        }
        return count;
    }

    CardMachine tool{GetParam().version, {Card()}};
};

TEST_P(OnEachCard, SrecCatImageProgrammedReadsBackFromTheCardAsGiven) {
    const Bytes source = RandomBytes(kImageBytes);
    CFirmwareImage image;
    LoadThroughSrecCat(source, Layout().image, &image);
    // The expected number of steps comes from the image itself, because where the chunks are cut
    // depends on the base address as well as on the size.
    const WORD chunks = image.ChunkCount(kAuxBlockBytes, kFlashBoundary);
    RecordedProgress progress;
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        EXPECT_EQ(adapter.ImageBase(), Layout().image);
        EXPECT_TRUE(adapter.ProgramImage(image, &progress, FALSE, TRUE, TRUE));
    });
    // Read from the card's memory directly, not through the adapter, so a fault shared by the
    // tool's writing and reading cannot hide here.
    EXPECT_EQ(tool.Card().Inspect().Memory(Layout().image, kImageBytes), source);
    EXPECT_EQ(progress.range, (std::pair<short, short>{0, static_cast<short>(chunks)}));
    // The two extra positions are the 1 and 0 set before the first chunk. After them comes one
    // position for each chunk, so three chunks give 1, 0, 1, 2, 3.
    ASSERT_EQ(progress.positions.size(), chunks + 2u);
    EXPECT_EQ(progress.positions.back(), chunks);
    const std::size_t downloads = Downloads();
    EXPECT_EQ(downloads, chunks + 1u) << "each chunk and the empty block before them";

    // The same image again: every block already matches and none is programmed.
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        EXPECT_TRUE(adapter.ProgramImage(image, nullptr, FALSE, TRUE, TRUE));
    });
    // The one extra download is the empty block, which is sent even when no chunk needs
    // programming.
    EXPECT_EQ(Downloads(), downloads + 1);
    EXPECT_TRUE(tool.Boxes().empty());
}

TEST_P(OnEachCard, ProductionDataChangedAndWrittenReadsBackWithAValidChecksum) {
    const std::array<WORD, 5> new_address = {4, kMacCode, 0x4802, 0x2456, 0x0220};
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        CPdaList list;
        ASSERT_TRUE(adapter.ReadPda(list));
        // Find gives the whole record with its count and code words, so the address record has
        // five words and index 4 is its last data word.
        ASSERT_EQ(list.Find(kMacCode).size(), 5u);
        EXPECT_EQ(list.Find(kMacCode)[4], 0x0110);
        // The new record has the code of one already in the list. From here on Find must give
        // 0x0220 for it, while the domain record stays as it was.
        list.Insert(new_address);
        EXPECT_TRUE(adapter.WritePda(list, FALSE, TRUE));
        EXPECT_TRUE(adapter.Reinitialize());

        CPdaList again;
        ASSERT_TRUE(adapter.ReadPda(again));
        ASSERT_EQ(again.Find(kMacCode).size(), 5u);
        EXPECT_EQ(again.Find(kMacCode)[4], 0x0220);
        EXPECT_EQ(again.Find(kDomainCode).size(), 8u);
    });
    // Built by the same insertion into the same factory list, so the comparison of bytes below
    // also fixes the order of the records and the checksum.
    CPdaList expected = FactoryPda();
    expected.Insert(new_address);
    const Bytes area = AreaOf(expected);
    const Bytes card = tool.Card().Inspect().Memory(Layout().production_data, area.size());
    EXPECT_EQ(card, area);
    // The checksum covers everything before it, so its own two bytes are left out of what srec_cat
    // is given.
    const Bytes covered(card.begin(), card.end() - 2);
    EXPECT_EQ(LoadLe16(card.data() + card.size() - 2), SrecCatCrc16(covered));
    EXPECT_TRUE(tool.Boxes().empty());
}

// A block the driver refuses as busy (another request of its own running, as a request through
// the 9x virtual device would) fails; the tool asks whether to go on, and with Yes the later
// blocks are programmed and read back, and the run still fails.
TEST_P(OnEachCard, BlockTheBusyDriverRefusesFailsAndTheToolAsksWhetherToGoOn) {
    const Bytes source = RandomBytes(3 * kAuxBlockBytes);
    CFirmwareImage image;
    LoadThroughSrecCat(source, Layout().image, &image);
    // The cast holds only because this machine was built with the HVXWNDS driver, whose context
    // this is. The reference reaches into the live context, so setting it changes what the driver
    // does with its next request.
    auto& guard =
        static_cast<hvxwnds::AdapterContext*>(tool.machine.Host().AdapterContext(tool.Adapter()))
            ->requests.request_guard;
    // A reference, not a copy: the lambda must see the requests that complete while the tool runs.
    const auto& requests = tool.machine.Host().Binding(tool.Adapter()).RequestCompletions();
    // Busy from the flash preparation's pause until the question is up.
    const auto busy_for_the_first_block = [&] {
        // The list is tested for being empty first, because this also runs before any request has
        // completed, when back() would have no element to give.
        const bool prepared = !requests.empty() && requests.back().oid == OID_MAC_AUX_WRITE;
        // Set anew after each scheduler step. The guard goes up once an auxiliary write is the
        // latest completed request, and comes down as soon as a box is recorded, so the blocks
        // after the answer find the driver free.
        guard = prepared && tool.Boxes().empty() ? 1 : 0;
    };
    // Queued before the run, because the tool waits inside RunTool once the box is up and the test
    // has no turn of its own until it ends.
    tool.AnswerNextBox(IDYES);
    RecordedProgress progress;
    tool.RunTool(
        [&] {
            CCardAdapter adapter;
            ASSERT_TRUE(adapter.Open(0, TRUE));
            EXPECT_FALSE(adapter.ProgramImage(image, &progress, FALSE, TRUE, TRUE));
        },
        busy_for_the_first_block);
    EXPECT_EQ(tool.Boxes(),
              (std::vector<ShownBox>{
                  {kBlockErrorCaption, "Error programming block. Continue anyway?", MB_YESNO}}));
    // The refused block still takes its step after Yes, so the bar reaches 3 although only two
    // blocks were programmed.
    EXPECT_EQ(progress.positions, (std::vector<int>{1, 0, 1, 2, 3}));
    const Bytes card = tool.Card().Inspect().Memory(Layout().image, 3 * kAuxBlockBytes);
    // The refused block reads 0xFF throughout, and the other two must match the source from their
    // own offsets, which shows that the failure did not shift them.
    EXPECT_EQ(Bytes(card.begin(), card.begin() + kAuxBlockBytes), Bytes(kAuxBlockBytes, 0xFF));
    EXPECT_EQ(Bytes(card.begin() + kAuxBlockBytes, card.end()),
              Bytes(source.begin() + kAuxBlockBytes, source.end()));
}

TEST_P(OnEachCard, NoStopsAtTheFirstFailedBlock) {
    CFirmwareImage image;
    LoadThroughSrecCat(RandomBytes(3 * kAuxBlockBytes), Layout().image, &image);
    // The fault hits the empty block's download too, yet the tool goes on to the first chunk. That
    // is why two downloads are logged but only one box is shown.
    tool.Card().Faults().commands[CMD_DOWNLOAD].never_completes = true;
    tool.AnswerNextBox(IDNO);
    RecordedProgress progress;
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        EXPECT_FALSE(adapter.ProgramImage(image, &progress, TRUE, TRUE, TRUE));
    });
    // Cleared once the tool has ended, before CardMachine's destructor halts the adapter.
    tool.Card().Faults() = {};
    EXPECT_EQ(tool.Boxes().size(), 1u);
    // With No the run ends before the first chunk's step, so only the two opening positions are
    // recorded.
    EXPECT_EQ(progress.positions, (std::vector<int>{1, 0})) << "stopped before its step";
    EXPECT_EQ(Downloads(), 2u) << "the empty block and the first";
    EXPECT_EQ(tool.Card().Inspect().Memory(Layout().image, 3 * kAuxBlockBytes),
              Bytes(3 * kAuxBlockBytes, 0xFF));
}

// Each test above runs once for each of these four cases, which pair both generations with
// releases of the 9x and NT families.
INSTANTIATE_TEST_SUITE_P(
    Cards, OnEachCard,
    ::testing::Values(CardCase{"Generation1On98", WindowsVersion::kWindows98, 1},
                      CardCase{"Generation2On98", WindowsVersion::kWindows98, 2},
                      CardCase{"Generation1OnXp", WindowsVersion::kWindowsXp, 1},
                      CardCase{"Generation2OnNt4", WindowsVersion::kWindowsNt4, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// One card and release are enough here, since these tests look at how a failure is reported. The
// image is a small one at 0x7E0000, loaded anew for each test.
class Failures : public ::testing::Test {
  protected:
    CardMachine tool{WindowsVersion::kWindowsXp, {CardOfGeneration(2)}};
    CFirmwareImage image;

    void SetUp() override { LoadThroughSrecCat(RandomBytes(64), 0x7E0000, &image); }
};

TEST_F(Failures, DriverThatCannotBeBlockedIsNotUpdated) {
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        // Halted only after Open has succeeded, so that ProgramImage is the call that meets the
        // missing adapter. Two boxes follow in order, first the cause and then the outcome.
        tool.machine.Host().HaltAdapter(tool.Adapter());
        EXPECT_FALSE(adapter.ProgramImage(image, nullptr, FALSE, TRUE, TRUE));
    });
    EXPECT_EQ(tool.Boxes(),
              (std::vector<ShownBox>{{kSetupErrorCaption, "Attempt to block protocols failed.", 0},
                                     {kNotAttemptedCaption, "Update not attempted.", 0}}));
}

TEST_F(Failures, AuxPortThatDoesNotOpenLeavesTheCardUntouched) {
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        // Closed behind the tool's back, the port then never opens again.
        tool.machine.Host().Binding(tool.Adapter()).Set(OID_MAC_AUX_DISABLE, {});
        ASSERT_FALSE(tool.Card().Inspect().AuxPortOpen());
        // Set after Open, which needs the port itself and would fail first, as the next test
        // shows.
        tool.Card().Faults().aux_port_never_settles = true;
        EXPECT_FALSE(adapter.ProgramImage(image, nullptr, FALSE, TRUE, TRUE));
        // Cleared inside the body, so the adapter's destructor at the end of this scope meets a
        // card without the fault.
        tool.Card().Faults() = {};
    });
    EXPECT_EQ(tool.Boxes(),
              (std::vector<ShownBox>{{kSetupErrorCaption, "Enable Aux failed.", 0},
                                     {kNotAttemptedCaption, "Update not attempted.", 0}}));
    EXPECT_EQ(tool.Card().Inspect().Memory(0x7E0000, 64), Bytes(64, 0xFF));
}

TEST_F(Failures, AdapterWhoseAuxPortDoesNotOpenIsNotOpened) {
    tool.Card().Faults().aux_port_never_settles = true;
    tool.RunTool([&] {
        CCardAdapter adapter;
        EXPECT_FALSE(adapter.Open(0, TRUE));
        EXPECT_FALSE(adapter.IsOpen());
    });
    // A failed Open shows no box; the caller learns of it from the return value alone.
    EXPECT_TRUE(tool.Boxes().empty());
}

TEST_F(Failures, FailedMemoryReadIsReportedWithTheDefaultCaption) {
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        BYTE bytes[512];
        // One byte more than a block is refused while the adapter still runs. The second read has
        // an accepted length and fails because the adapter is halted; the two failures together
        // leave a single box.
        EXPECT_FALSE(adapter.ReadAux(bytes, 0x7EFE00, kAuxBlockBytes + 1));
        tool.machine.Host().HaltAdapter(tool.Adapter());
        EXPECT_FALSE(adapter.ReadAux(bytes, 0x7EFE00, 512));
    });
    EXPECT_EQ(tool.Boxes(), (std::vector<ShownBox>{{"Error", "Could not read from Aux Port", 0}}));
}

TEST_F(Failures, ProductionDataPastItsLimitIsNeverSent) {
    CPdaList list;
    std::vector<WORD> record(300, 0);
    // The count word leaves itself out, so a vector of 300 words starts with 299.
    record[0] = 299;
    record[1] = 0x0200;
    list.Insert(record);
    // A different code makes this a second record beside the first. Together they come to 600
    // words, or 1200 bytes, before any ending.
    record[1] = 0x0201;
    list.Insert(record);
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        // Taken after Open, whose own requests must not count. An unchanged number afterwards
        // shows that WritePda refused the list before any request reached the driver.
        const std::size_t before =
            tool.machine.Host().Binding(tool.Adapter()).RequestCompletions().size();
        EXPECT_FALSE(adapter.WritePda(list, TRUE, TRUE));
        EXPECT_EQ(tool.machine.Host().Binding(tool.Adapter()).RequestCompletions().size(), before);
    });
}

// Each copy's words as the box lists them.
std::string Listed(const Bytes& bytes) {
    std::string text;
    // Stops before an odd last byte, since each word needs two.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char word[8];
        // Leading zeros are dropped, so 0x0004 is listed as " 4". The longest result, a space and
        // four digits with the terminator, takes six of the eight bytes.
        std::snprintf(word, sizeof word, " %x", LoadLe16(bytes.data() + i));
        text += word;
    }
    return text;
}

struct InvalidPdaCase {
    const char* name;
    Bytes area;        // what the non-volatile memory holds at the PDA address
    bool lists_nvram;  // an area that parses is not looked for in the other copy
};

class InvalidPda : public ::testing::TestWithParam<InvalidPdaCase> {};

TEST_P(InvalidPda, IsClearedAndShownWordByWord) {
    hvw::card::CardProfile card = CardOfGeneration(2);
    card.production_data = GetParam().area;
    CardMachine tool(WindowsVersion::kWindows98, {card});
    tool.RunTool([&] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        // The list starts filled, so finding it empty afterwards proves that the failed read
        // cleared it.
        CPdaList list = FactoryPda();
        EXPECT_FALSE(adapter.ReadPda(list));
        EXPECT_TRUE(list.IsEmpty());
    });
    const Bytes copy = tool.Card().Inspect().Memory(0x7F0000, kPdaBytes);
    // Both copies are expected to hold the same words, so one read of the card serves for both.
    // With the bad checksum nothing follows the NVRAM heading.
    const std::string text = " From RAM:\r\n" + Listed(copy) + "\r\n From NVRAM:\r\n" +
                             (GetParam().lists_nvram ? Listed(copy) : "");
    EXPECT_EQ(tool.Boxes(), (std::vector<ShownBox>{{"Invalid PDA data", text, 0}}));
}

// Changes the high byte of the checksum and leaves the records alone, so the area still parses and
// only the comparison of checksums can fail. XOR with a value other than zero is certain to change
// the byte.
Bytes WithBadChecksum() {
    Bytes area = AreaOf(FactoryPda());
    area.back() ^= 0x5A;
    return area;
}

INSTANTIATE_TEST_SUITE_P(Areas, InvalidPda,
                         ::testing::Values(InvalidPdaCase{"BadChecksum", WithBadChecksum(), false},
                                           InvalidPdaCase{"Erased", Bytes{}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace romsmith::testing
