#pragma once

// The controller's command protocol: busy wait, parameters, command, completion wait.

#include "hvxwnds/adapter_context.h"
#include "mac_command_record.h"

namespace hvxwnds {

// Time-out classes t of the commands (the completion wait lasts max(t, 10) ms).
inline constexpr ULONG kTimeoutInitialize = 1000;
inline constexpr ULONG kTimeoutPort = 200;      // enable, disable, inquire, record access
inline constexpr ULONG kTimeoutBuffer = 100;    // allocate, transmit
inline constexpr ULONG kTimeoutFlash = 100000;  // download, program

// TRUE when the command completed with a result of 0; `status` receives REG_STATUS whenever the
// completion was seen.
BOOLEAN IssueCommand(AdapterContext& adapter, USHORT command, ULONG timeout, USHORT* status);
BOOLEAN IssueCommand1(AdapterContext& adapter, USHORT command, USHORT param0, ULONG timeout,
                      USHORT* status);
BOOLEAN IssueCommand3(AdapterContext& adapter, USHORT command, USHORT param0, USHORT param1,
                      USHORT param2, ULONG timeout, USHORT* status);
// The raw command of the private requests; the record is answered in place.
BOOLEAN ExecuteCommandRecord(AdapterContext& adapter, MacCommandRecord& record);
BOOLEAN SnapshotRegisters(const AdapterContext& adapter, UCHAR* snapshot);
BOOLEAN RequestTallies(AdapterContext& adapter);

constexpr USHORT ByteSwap16(USHORT value) {
    return static_cast<USHORT>((value & 0xFF) << 8 | value >> 8);
}
static_assert(ByteSwap16(0x1234) == 0x3412);
static_assert(ByteSwap16(0x00FF) == 0xFF00);

}  // namespace hvxwnds
