/*
 * Drives the command functions of a started adapter against a simulated card and checks what they
 * return, how long they take on the simulated clock and what the card saw. Where a fault is
 * needed, it goes into the card's fault table before the call it should affect. The call then runs
 * inside machine.Run, and the card's command log and event status show the hardware side of it.
 * The whole suite runs twice, once with the bridge profile and once with the memory-mapped one.
 */
#include "hvxwnds/commands.h"

#include <gtest/gtest.h>

#include "mac_commands.h"
#include "mac_registers.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

class Commands : public StartedAdapterTest {
  protected:
    // The reference reaches into the live fault table, so a test can change a fault between two
    // calls of one run.
    hvw::card::CommandFault& Fault(USHORT command) {
        return machine.card.Faults().commands[command];
    }
    // Reads the scheduler's clock rather than wall time, so bounds of some microseconds hold
    // however slow the host is.
    hvw::sim::Microseconds Elapsed(const std::function<void()>& call) {
        const hvw::sim::Microseconds start = machine.scheduler.Now();
        call();
        return machine.scheduler.Now() - start;
    }
};

TEST_P(Commands, BusyControllerGetsNothingWritten) {
    machine.card.Faults().busy_stuck = true;
    const std::size_t issued = machine.card.Inspect().CommandLog().size();
    machine.Run([&](AdapterContext& adapter) {
        // A marker value: finding it unchanged afterwards shows that giving up on a busy
        // controller leaves the caller's status alone.
        USHORT status = 0x1234;
        const auto waited = Elapsed([&] {
            EXPECT_FALSE(IssueCommand1(adapter, CMD_INQUIRE, 0xF100, kTimeoutPort, &status));
        });
        EXPECT_EQ(status, 0x1234);
        EXPECT_GE(waited, 99'990u);
        EXPECT_LE(waited, 100'000u);
    });
    EXPECT_EQ(machine.card.Inspect().CommandLog().size(), issued);
}

TEST_P(Commands, CompletionWaitScalesWithTheTimeoutClassWithATenMillisecondFloor) {
    Fault(CMD_ENABLE).never_completes = true;
    machine.Run([&](AdapterContext& adapter) {
        USHORT status = 0x1234;
        // The port class waits 200 ms. Class 1 would scale to less than the floor, so it waits 10
        // ms.
        EXPECT_NEAR(Elapsed([&] { IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status); }),
                    200'000, 100);
        EXPECT_NEAR(Elapsed([&] { IssueCommand(adapter, CMD_ENABLE, 1, &status); }), 10'000, 100);
        EXPECT_EQ(status, 0x1234);
    });
}

TEST_P(Commands, ResultBitsDecideAndTheStatusComesBackEitherWay) {
    machine.Run([&](AdapterContext& adapter) {
        USHORT status = 0;
        EXPECT_TRUE(IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status));
        EXPECT_EQ(status & STATUS_RESULT_MASK, 0);
        Fault(CMD_ENABLE).result = 0x05;
        EXPECT_FALSE(IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status));
        // The result lands in the high byte even on failure: 5 << 8 is 0x0500, with 0x01 in the
        // low byte.
        EXPECT_EQ(status, 0x0501);
        EXPECT_EQ(machine.card.Inspect().EventStatus() & EV_CMD, 0) << "completion acknowledged";
    });
}

// A completion that came after its command gave up is not the next command's completion,
// whether it is already pending when the next command starts or arrives while it waits.
TEST_P(Commands, LateCompletionIsNotTakenForTheNextCommand) {
    // Longer than the 200 ms wait of the port class, so the inquiry gives up first and its
    // completion turns up 100 ms later.
    Fault(CMD_INQUIRE).completion_delay = 300'000;
    Fault(CMD_DISABLE).never_completes = true;
    machine.Run([&](AdapterContext& adapter) {
        USHORT status = 0;
        EXPECT_FALSE(IssueCommand1(adapter, CMD_INQUIRE, 0xF100, kTimeoutPort, &status));
        // 200 ms of waiting plus this 150 ms passes the 300 ms mark, so the late completion is
        // pending when the next command starts.
        KeStallExecutionProcessor(150'000);
        ASSERT_TRUE(machine.card.Inspect().EventStatus() & EV_CMD);
        EXPECT_FALSE(IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status));

        // Without the stall, the inquiry's completion arrives about 100 ms into the disable's own
        // wait and still must not count.
        EXPECT_FALSE(IssueCommand1(adapter, CMD_INQUIRE, 0xF100, kTimeoutPort, &status));
        EXPECT_FALSE(IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status));
        Fault(CMD_DISABLE).never_completes = false;
        // Discarding stale completions must not swallow a genuine one.
        EXPECT_TRUE(IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status));
    });
}

TEST_P(Commands, RawCommandAnswersInPlaceOrLeavesTheRecordAfterTwoSeconds) {
    machine.Run([&](AdapterContext& adapter) {
        MacCommandRecord record{CMD_DISABLE, {1, 2, 3}};
        EXPECT_TRUE(ExecuteCommandRecord(adapter, record));
        EXPECT_EQ(record.code, CMD_DISABLE);
        // The three response words replace the arguments, so 1, 2, 3 are gone.
        EXPECT_EQ(record.args, (std::array<std::uint16_t, 3>{0, 0, 0}));

        Fault(CMD_ENABLE).never_completes = true;
        MacCommandRecord silent{CMD_ENABLE, {7, 8, 9}};
        EXPECT_NEAR(Elapsed([&] { EXPECT_FALSE(ExecuteCommandRecord(adapter, silent)); }),
                    2'000'000, 100);
        EXPECT_EQ(silent.code, CMD_ENABLE);
        EXPECT_EQ(silent.args, (std::array<std::uint16_t, 3>{7, 8, 9}));
        // The arguments did reach the card; only the answer was absent.
        const auto& last = machine.card.Inspect().CommandLog().back();
        EXPECT_EQ(last.params, (std::array<std::uint16_t, 3>{7, 8, 9}));
    });
}

TEST_P(Commands, SnapshotLeavesWordsFourteenAndSeventeen) {
    machine.Run([&](AdapterContext& adapter) {
        UCHAR snapshot[REGISTER_SNAPSHOT_BYTES];
        // A word that the snapshot skips keeps this fill and reads back as 0xABAB.
        std::fill(std::begin(snapshot), std::end(snapshot), 0xAB);
        EXPECT_TRUE(SnapshotRegisters(adapter, snapshot));
        // Word i is stored low byte first at bytes 2i and 2i + 1.
        auto word = [&](int i) { return snapshot[2 * i] | snapshot[2 * i + 1] << 8; };
        EXPECT_EQ(word(14), 0xABAB);
        EXPECT_EQ(word(17), 0xABAB);
        EXPECT_EQ(word(19), 0x89) << "REG_INT_EN";
        EXPECT_EQ(word(0) & COMMAND_BUSY, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(AccessModes, Commands,
                         ::testing::Values(BridgeProfile(), MemoryMappedProfile()),
                         [](const auto& info) {
                             return info.param.Attachment() == hvw::card::CardAttachment::kBridge
                                        ? "Ports"
                                        : "Memory";
                         });

}  // namespace
}  // namespace hvxwnds::testing
