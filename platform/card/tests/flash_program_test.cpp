/*
 * Checks how the simulated card takes a flash download and programs it: a download command
 * announces a target and a byte count, and a later program command copies that many bytes from the
 * card's download buffer into flash. The tests put the buffer's contents straight into card
 * memory, send both commands through the fixture, then inspect flash and the result codes. The
 * order matters, since a program is accepted only while an accepted download is waiting.
 */
#include <vector>

#include "card/card_memory_map.h"
#include "card/card_timing.h"
#include "card_fixture.h"

namespace hvw::card::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kBufferAddress = 0x0800u << 7;  // CardProfile{}'s download buffer

std::uint16_t Low(std::uint32_t address) {
    return static_cast<std::uint16_t>(address);
}
std::uint16_t High(std::uint32_t address) {
    return static_cast<std::uint16_t>(address >> 16);
}

class FlashProgram : public CardFixture {
  protected:
    // A command that gave no status is recorded as a failure and returned as 0xFFFF, so the empty
    // optional is not dereferenced.
    std::uint16_t Result(std::optional<std::uint16_t> status) {
        EXPECT_TRUE(status);
        return status ? ResultOf(*status) : 0xFFFF;
    }
    // The address travels as two halves: 0x40000, for example, goes out as low 0x0000 and high
    // 0x0004.
    std::uint16_t Download(std::uint32_t target, std::uint16_t bytes) {
        return Result(Command(CMD_DOWNLOAD, Low(target), High(target), bytes));
    }
    std::uint16_t Program() { return Result(Command(CMD_PROGRAM)); }

    const std::uint32_t target = kGeneration2Flash.image + 0x100;
    const Bytes block = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA};
};

TEST_F(FlashProgram, CopiesTheDownloadBufferIntoTheTargetTakingFlashTime) {
    card.Firmware().PresetMemory(kBufferAddress, block);
    ASSERT_EQ(Download(target, static_cast<std::uint16_t>(block.size())), kSuccess);
    EXPECT_EQ(card.Inspect().Memory(target, 6), Bytes(6, 0xFF)) << "nothing before the program";

    const sim::Microseconds start = scheduler.Now();
    EXPECT_EQ(Program(), kSuccess);
    EXPECT_GE(scheduler.Now() - start, ProgramDelay(static_cast<std::uint32_t>(block.size())));
    EXPECT_EQ(card.Inspect().Memory(target, 6), block);
    EXPECT_EQ(Program(), Code(CommandResult::kValueRefused)) << "the download was used up";
}

TEST_F(FlashProgram, RefusesAProgramWithoutADownloadAndDownloadsItCannotTake) {
    EXPECT_EQ(Program(), Code(CommandResult::kValueRefused));
    const struct {
        const char* name;
        std::uint32_t target;
        std::uint16_t bytes;
    } refused[] = {
        {"RAM", kBufferAddress, 2},
        {"past the end", kGeneration2Flash.image + kFlashBytes - 2, 4},
        {"longer than the buffer", target, 0x2002},
        {"second window", kSecondWindow | target, 2},
    };
    // The program after each refusal shows that a refused download leaves nothing waiting. The
    // past-the-end case starts two bytes before the end of flash and asks for four.
    for (const auto& c : refused) {
        EXPECT_EQ(Download(c.target, c.bytes), Code(CommandResult::kValueRefused)) << c.name;
        EXPECT_EQ(Program(), Code(CommandResult::kValueRefused)) << c.name;
    }
    EXPECT_EQ(Download(0, 0), kSuccess) << "an empty download names any address";
    EXPECT_EQ(Program(), kSuccess);
}

TEST_F(FlashProgram, StoppedPartWayLeavesWhatWasWritten) {
    card.Firmware().PresetMemory(kBufferAddress, block);
    // The fault lets four of the six bytes through, so the last two still read 0xFF.
    card.Faults().program_stops_after = 4;
    ASSERT_EQ(Download(target, static_cast<std::uint16_t>(block.size())), kSuccess);
    EXPECT_EQ(Program(), Code(CommandResult::kFlashWriteFailed));
    EXPECT_EQ(card.Inspect().Memory(target, 6), (Bytes{0x10, 0x32, 0x54, 0x76, 0xFF, 0xFF}));
}

TEST_F(FlashProgram, AForcedFailureOrAnInitialiseProgramsNothing) {
    card.Firmware().PresetMemory(kBufferAddress, block);
    CommandFault& fault = card.Faults().commands[CMD_PROGRAM];
    fault.result = 0x08;
    fault.times = 1;
    ASSERT_EQ(Download(target, 2), kSuccess);
    EXPECT_EQ(Program(), 0x08);
    // The fault applies once and was spent on the first program, so the refusal below comes from
    // the initialise having dropped this second download.
    ASSERT_EQ(Download(target, 2), kSuccess);
    ASSERT_EQ(Result(Command(CMD_INITIALIZE)), kSuccess);
    EXPECT_EQ(Program(), Code(CommandResult::kValueRefused));
    EXPECT_EQ(card.Inspect().Memory(target, 2), Bytes(2, 0xFF));
}

}  // namespace
}  // namespace hvw::card::testing
