/*
 * Follows commands through the card's registers on simulated time: a write to the command register
 * starts one, the busy bit clears first, and later the completion event appears with the status,
 * until the host acknowledges it. Tests about timing write the registers themselves and advance
 * the scheduler; the rest use Command, which polls, reads the status and acknowledges. Faults are
 * injected by command code, and card.Inspect() shows whether a command really took effect, apart
 * from what its status says.
 */
#include "card/card_timing.h"
#include "card_fixture.h"
#include "record_ids.h"

namespace hvw::card::testing {
namespace {

using CommandEngine = CardFixture;

TEST_F(CommandEngine, BusyThenCompletionWithTheResultInBits8To14) {
    std::vector<bool> line;
    // Records the level at each call, so the final {true, false} proves exactly one rise and one
    // fall.
    device.SetInterruptListener([&] { line.push_back(device.InterruptAsserted()); });
    Write(REG_INT_EN, EV_CMD);
    // The parameter goes first, because the write to the command register is what starts the
    // command.
    Write(REG_PARAM0, RID_PORT_STATUS);
    Write(REG_COMMAND, CMD_ACCESS_READ);

    EXPECT_EQ(Read(REG_COMMAND), CMD_ACCESS_READ | COMMAND_BUSY);
    scheduler.Advance(kCommandBusyMicros);
    EXPECT_EQ(Read(REG_COMMAND), CMD_ACCESS_READ);
    EXPECT_EQ(Read(REG_EV_STAT) & EV_CMD, 0);
    EXPECT_TRUE(line.empty());

    // The busy time has already passed, so only the rest of the delay is left to wait.
    scheduler.Advance(CompletionDelay(CMD_ACCESS_READ) - kCommandBusyMicros);
    EXPECT_EQ(Read(REG_EV_STAT) & EV_CMD, EV_CMD);
    EXPECT_TRUE(device.InterruptAsserted());
    // A successful record read has a non-zero status: the command's low bits.
    EXPECT_EQ(Read(REG_STATUS), CMD_ACCESS_READ);

    Write(REG_EV_ACK, EV_CMD);
    EXPECT_EQ(Read(REG_EV_STAT), 0);
    EXPECT_EQ(line, (std::vector<bool>{true, false}));
}

TEST_F(CommandEngine, StatusEchoesOnlyTheLowSixBitsOfTheCode) {
    EXPECT_EQ(Command(CMD_ENABLE), CMD_ENABLE);
    EXPECT_TRUE(card.Inspect().PortEnabled());
    // CMD_ACCESS_WRITE's bit 8 must not read as a failing result.
    ASSERT_TRUE(Position(0, RID_SYSTEM_SCALE, 0));
    // The leading 2 is the record's length in words, counting the identifier and the single data
    // word 3 but not itself.
    WriteWords(0, {2, RID_SYSTEM_SCALE, 3});
    EXPECT_EQ(Command(CMD_ACCESS_WRITE, RID_SYSTEM_SCALE), CMD_ACCESS_WRITE & 0x3F);
    EXPECT_EQ(Command(CMD_DISABLE), CMD_DISABLE);
    EXPECT_FALSE(card.Inspect().PortEnabled());
}

TEST_F(CommandEngine, CommandWrittenWhileBusyIsIgnored) {
    Write(REG_COMMAND, CMD_ENABLE);
    // No time passes between the two writes, so the first command is still busy. The second is
    // logged but not accepted, and it is not queued either: the port stays enabled.
    Write(REG_COMMAND, CMD_DISABLE);
    scheduler.Advance(1000);

    ASSERT_EQ(card.Inspect().CommandLog().size(), 2u);
    EXPECT_TRUE(card.Inspect().CommandLog()[0].accepted);
    EXPECT_FALSE(card.Inspect().CommandLog()[1].accepted);
    EXPECT_TRUE(card.Inspect().PortEnabled());
}

TEST_F(CommandEngine, UnknownCommandsAndRecordsFail) {
    const std::optional<std::uint16_t> unknown = Command(0x0033);
    // Having a status at all shows that the command completed; the failure is in the result field,
    // not a timeout.
    ASSERT_TRUE(unknown);
    EXPECT_EQ(ResultOf(*unknown), static_cast<std::uint16_t>(CommandResult::kUnknownCommand));

    const std::optional<std::uint16_t> missing = Command(CMD_ACCESS_READ, 0xFCFF);
    ASSERT_TRUE(missing);
    EXPECT_EQ(ResultOf(*missing), static_cast<std::uint16_t>(CommandResult::kNoSuchRecord));
}

TEST_F(CommandEngine, BusyStuckIgnoresEveryCommand) {
    card.Faults().busy_stuck = true;
    EXPECT_EQ(Read(REG_COMMAND) & COMMAND_BUSY, COMMAND_BUSY);
    // Written directly, since Command would give up waiting for the busy bit and never reach this
    // write.
    Write(REG_COMMAND, CMD_ENABLE);
    scheduler.Advance(1'000'000);
    EXPECT_EQ(Read(REG_COMMAND) & COMMAND_BUSY, COMMAND_BUSY);
    EXPECT_EQ(Read(REG_EV_STAT), 0);
    EXPECT_FALSE(card.Inspect().PortEnabled());

    card.Faults().busy_stuck = false;
    EXPECT_EQ(Command(CMD_ENABLE), CMD_ENABLE);
}

TEST_F(CommandEngine, CommandThatNeverCompletesIsStillTaken) {
    card.Faults().commands[CMD_INITIALIZE].never_completes = true;
    // Command returns none from either of its two waits. The clear busy bit below shows that the
    // card took the command and only the completion event is absent.
    EXPECT_EQ(Command(CMD_INITIALIZE), std::nullopt);
    EXPECT_EQ(Read(REG_COMMAND) & COMMAND_BUSY, 0);
    EXPECT_EQ(Read(REG_EV_STAT) & EV_CMD, 0);
    // Other commands are unaffected.
    EXPECT_EQ(Command(CMD_ENABLE), CMD_ENABLE);
}

TEST_F(CommandEngine, FailingResultLeavesTheCommandWithoutEffect) {
    CommandFault& fault = card.Faults().commands[CMD_ENABLE];
    fault.result = 0x7F;
    fault.times = 1;
    const std::optional<std::uint16_t> failed = Command(CMD_ENABLE);
    ASSERT_TRUE(failed);
    // The result fills bits 8 to 14, so 0x7F becomes 0x7F00, and the low bits still echo the
    // command.
    EXPECT_EQ(*failed, 0x7F00 | CMD_ENABLE);
    EXPECT_FALSE(card.Inspect().PortEnabled());
    // The fault was for one command only.
    EXPECT_EQ(Command(CMD_ENABLE), CMD_ENABLE);
    EXPECT_TRUE(card.Inspect().PortEnabled());
}

TEST_F(CommandEngine, LateCompletionArrivesAfterTheNextCommandStarted) {
    CommandFault& fault = card.Faults().commands[CMD_DISABLE];
    fault.completion_delay = 5000;
    fault.times = 1;
    Write(REG_COMMAND, CMD_DISABLE);
    // Long enough for the busy bit to clear but far short of the 5000 µs completion, so the enable
    // can start while the disable is outstanding.
    scheduler.Advance(100);
    EXPECT_EQ(Read(REG_EV_STAT) & EV_CMD, 0);
    EXPECT_EQ(Command(CMD_ENABLE), CMD_ENABLE);
    scheduler.Advance(5000);
    // Command has already acknowledged the enable's event, so this one belongs to the disable. A
    // command takes effect when it completes: the port ends up disabled although the enable was
    // issued later.
    EXPECT_EQ(Read(REG_EV_STAT) & EV_CMD, EV_CMD);
    EXPECT_EQ(Read(REG_STATUS), CMD_DISABLE);
    EXPECT_FALSE(card.Inspect().PortEnabled());
}

TEST_F(CommandEngine, AllocationEventsComeOneAtATime) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Command(CMD_ALLOCATE, 1600), CMD_ALLOCATE);
    }
    scheduler.Advance(1000);
    std::vector<std::uint16_t> fids;
    // The handle register shows one buffer at a time, and acknowledging brings up the next at
    // once, as no time passes in this loop. Reading the handle must therefore come before the
    // acknowledgement.
    while ((Read(REG_EV_STAT) & EV_ALLOC) != 0) {
        fids.push_back(Read(REG_ALLOC_FID));
        Write(REG_EV_ACK, EV_ALLOC);
    }
    ASSERT_EQ(fids.size(), 3u);
    EXPECT_NE(fids[0], fids[1]);
    EXPECT_NE(fids[1], fids[2]);
    EXPECT_EQ(card.Inspect().AllocatedBuffers(), 3u);

    // A request for zero bytes still completes, with a failing result instead of an allocation
    // event.
    const std::optional<std::uint16_t> refused = Command(CMD_ALLOCATE, 0);
    ASSERT_TRUE(refused);
    EXPECT_EQ(ResultOf(*refused), static_cast<std::uint16_t>(CommandResult::kNoBufferSpace));
}

TEST_F(CommandEngine, InitializeForgetsEverything) {
    // Taken before anything is written, as the baseline that initializing must restore.
    const RecordMap defaults = card.Inspect().Records();
    ASSERT_EQ(WriteRecord(RID_SYSTEM_SCALE, {3}), kSuccess);
    ASSERT_EQ(WriteRecord(RID_DEFAULT_KEY0, {0x2211, 0x4433, 0x0055}), kSuccess);
    card.Firmware().SetRecord(RID_COMMS_QUALITY, {40, 60, 20});  // the machine's, not the host's
    card.Firmware().RemoveRecord(RID_AUTH_STATE);
    EXPECT_EQ(Command(CMD_ENABLE), CMD_ENABLE);
    EXPECT_EQ(Command(CMD_ALLOCATE, 1600), CMD_ALLOCATE);
    // The allocation event that came meanwhile is cleared with the rest.
    EXPECT_EQ(Command(CMD_INITIALIZE), CMD_INITIALIZE);
    // Leaves time for an allocation event from before the initialization to turn up, which it must
    // not.
    scheduler.Advance(1000);

    EXPECT_FALSE(card.Inspect().PortEnabled());
    EXPECT_EQ(card.Inspect().AllocatedBuffers(), 0u);
    EXPECT_EQ(Read(REG_EV_STAT), 0);
    // Records written by the host return to their defaults, while those set or removed through
    // Firmware() stay as they were changed.
    RecordMap expected = defaults;
    expected[RID_COMMS_QUALITY] = {40, 60, 20};
    expected.erase(RID_AUTH_STATE);
    EXPECT_EQ(card.Inspect().Records(), expected);

    // Buffers come again as new ones, each with its event.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Command(CMD_ALLOCATE, 1600), CMD_ALLOCATE);
        EXPECT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_ALLOC) != 0; }));
        Write(REG_EV_ACK, EV_ALLOC);
    }
    EXPECT_EQ(card.Inspect().AllocatedBuffers(), 3u);
}

TEST_F(CommandEngine, PendingEventsDieWithTheCard) {
    // Shares the fixture's scheduler, so work it leaves queued would outlive it. Both writes start
    // something that finishes later, a command and a path positioning.
    auto doomed = std::make_unique<MacController>(scheduler, CardProfile{});
    doomed->BusDevice().Write16(0, REG_COMMAND, CMD_INITIALIZE);
    doomed->BusDevice().Write16(0, REG_OFFSET0, 0);
    doomed.reset();
    // Zero means that nothing was left to run; a leftover callback would have reached a destroyed
    // controller.
    EXPECT_EQ(scheduler.RunUntilIdle(), 0u);
}

}  // namespace
}  // namespace hvw::card::testing
