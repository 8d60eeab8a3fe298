/*
 * Sends commands to the controller through its registers and polls until each one finishes. A
 * command waits for the busy bit to clear, acknowledges any leftover completion, writes its
 * parameters and then its code, and reads the results before acknowledging its own completion. The
 * sequence works on shared registers and takes no lock, so two commands must not overlap. The
 * register snapshot stands apart: it only reads.
 */
#include "hvxwnds/commands.h"

#include "busy_wait.h"
#include "hvxwnds/registers.h"
#include "info_frames.h"
#include "mac_commands.h"
#include "mac_registers.h"

namespace hvxwnds {
namespace {

constexpr ULONG kBusyPolls = 10000;
// At 10 microseconds after each failed check, this stalls for about 2 seconds before giving up.
constexpr ULONG kRawCommandPolls = 200000;
constexpr ULONG kMinimumTimeout = 10;
// One timeout unit is 100 polls, about 1 ms of stalling. A timeout of 3 is raised to 10 and gives
// 1000 polls, about 10 ms; a timeout of 50 gives 5000.
constexpr ULONG kPollsPerTimeoutUnit = 100;
constexpr USHORT kStatusCommandBits = 0x003F;

// At most kBusyPolls reads, with a stall between each two.
bool WaitWhileBusy(const AdapterContext& adapter) {
    return PollUntil(
        kBusyPolls, [&] { return (ReadRegister(adapter, REG_COMMAND) & COMMAND_BUSY) == 0; },
        FinalStall::kSkip);
}

// A completion left over from a command that timed out is not the next command's: it is
// acknowledged before the command goes out, and one that arrives late is told apart by the
// command code the controller echoes in the status.
void DropStaleCompletion(const AdapterContext& adapter) {
    if (ReadRegister(adapter, REG_EV_STAT) & EV_CMD) {
        WriteRegister(adapter, REG_EV_ACK, EV_CMD);
    }
}

// On success the event is left unacknowledged, so that the caller can still read the status and
// response registers that belong to it.
bool WaitForCompletion(const AdapterContext& adapter, USHORT command, ULONG polls) {
    return PollUntil(polls, [&] {
        if ((ReadRegister(adapter, REG_EV_STAT) & EV_CMD) == 0) {
            return false;
        }
        const USHORT status = ReadRegister(adapter, REG_STATUS);
        if ((status & kStatusCommandBits) == (command & kStatusCommandBits)) {
            return true;
        }
        // This completion belongs to another command. Acknowledging it clears the event, so that a
        // later check sees the awaited one; it still uses up one poll.
        WriteRegister(adapter, REG_EV_ACK, EV_CMD);
        return false;
    });
}

// `*status` is written only once the matching completion arrives. When the controller stays busy
// or the wait runs out, it keeps the caller's value. `param_count` may be at most 3, and parameter
// registers beyond it are not written.
BOOLEAN Issue(AdapterContext& adapter, USHORT command, const USHORT* params, int param_count,
              ULONG timeout, USHORT* status) {
    if (!WaitWhileBusy(adapter)) {
        return FALSE;
    }
    DropStaleCompletion(adapter);
    constexpr USHORT kParamRegisters[] = {REG_PARAM0, REG_PARAM1, REG_PARAM2};
    for (int i = 0; i < param_count; ++i) {
        WriteRegister(adapter, kParamRegisters[i], params[i]);
    }
    // The code goes last, because writing it starts the command with whatever the parameter
    // registers hold.
    WriteRegister(adapter, REG_COMMAND, command);
    const ULONG polls =
        (timeout > kMinimumTimeout ? timeout : kMinimumTimeout) * kPollsPerTimeoutUnit;
    if (!WaitForCompletion(adapter, command, polls)) {
        return FALSE;
    }
    *status = ReadRegister(adapter, REG_STATUS);
    WriteRegister(adapter, REG_EV_ACK, EV_CMD);
    return (*status & STATUS_RESULT_MASK) == 0;
}

}  // namespace

BOOLEAN IssueCommand(AdapterContext& adapter, USHORT command, ULONG timeout, USHORT* status) {
    return Issue(adapter, command, nullptr, 0, timeout, status);
}

BOOLEAN IssueCommand1(AdapterContext& adapter, USHORT command, USHORT param0, ULONG timeout,
                      USHORT* status) {
    const USHORT params[] = {param0};
    return Issue(adapter, command, params, 1, timeout, status);
}

BOOLEAN IssueCommand3(AdapterContext& adapter, USHORT command, USHORT param0, USHORT param1,
                      USHORT param2, ULONG timeout, USHORT* status) {
    const USHORT params[] = {param0, param1, param2};
    return Issue(adapter, command, params, 3, timeout, status);
}

// The record serves both ways: after a completion, `code` holds the status and `args` the three
// responses, even if the result is a failure. The command code must therefore be set again before
// the record is reused. If no completion arrives, the record is unchanged.
BOOLEAN ExecuteCommandRecord(AdapterContext& adapter, MacCommandRecord& record) {
    if (!WaitWhileBusy(adapter)) {
        return FALSE;
    }
    DropStaleCompletion(adapter);
    WriteRegister(adapter, REG_PARAM0, record.args[0]);
    WriteRegister(adapter, REG_PARAM1, record.args[1]);
    WriteRegister(adapter, REG_PARAM2, record.args[2]);
    WriteRegister(adapter, REG_COMMAND, record.code);
    if (!WaitForCompletion(adapter, record.code, kRawCommandPolls)) {
        return FALSE;
    }
    record.code = ReadRegister(adapter, REG_STATUS);
    record.args = {ReadRegister(adapter, REG_RESP0), ReadRegister(adapter, REG_RESP1),
                   ReadRegister(adapter, REG_RESP2)};
    WriteRegister(adapter, REG_EV_ACK, EV_CMD);
    return (record.code & STATUS_RESULT_MASK) == 0;
}

BOOLEAN SnapshotRegisters(const AdapterContext& adapter, UCHAR* snapshot) {
    struct Slot {
        UINT word;
        USHORT reg;
    };
    // Words 14 and 17 have no register, so bytes 28, 29, 34 and 35 of the snapshot keep what the
    // caller put there. The highest word is 26, so the buffer needs at least 54 bytes.
    static constexpr Slot kSlots[] = {
        {0, REG_COMMAND},   {1, REG_PARAM0},      {2, REG_PARAM1},     {3, REG_PARAM2},
        {4, REG_STATUS},    {5, REG_RESP0},       {6, REG_RESP1},      {7, REG_RESP2},
        {8, REG_INFO_FID},  {9, REG_RX_FID},      {10, REG_ALLOC_FID}, {11, REG_24},
        {12, REG_SELECT0},  {13, REG_OFFSET0},    {15, REG_SELECT1},   {16, REG_OFFSET1},
        {18, REG_EV_STAT},  {19, REG_INT_EN},     {20, REG_EV_ACK},    {21, REG_CONTROL},
        {22, REG_AUX_PAGE}, {23, REG_AUX_OFFSET}, {24, REG_28},        {25, REG_2A},
        {26, REG_2C},
    };
    for (const Slot& slot : kSlots) {
        const USHORT value = ReadRegister(adapter, slot.reg);
        snapshot[2 * slot.word] = static_cast<UCHAR>(value);
        snapshot[2 * slot.word + 1] = static_cast<UCHAR>(value >> 8);
    }
    return TRUE;
}

// TRUE means only that the inquiry command completed without an error result; no tallies are read
// here.
BOOLEAN RequestTallies(AdapterContext& adapter) {
    USHORT status = 0;
    return IssueCommand1(adapter, CMD_INQUIRE, INFO_TALLIES, kTimeoutPort, &status);
}

}  // namespace hvxwnds
