#include "command_engine.h"

#include "card/card_timing.h"
#include "info_frames.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_ids.h"

namespace hvw::card {
namespace {

// The status echoes the command's low six bits, so even a successful status is not 0.
constexpr std::uint16_t kStatusCommandBits = 0x003F;

}  // namespace

std::uint16_t CommandEngine::CommandRegister() const {
    return (busy_ || faults_.busy_stuck) ? (last_command_ | COMMAND_BUSY) : last_command_;
}

void CommandEngine::Issue(std::uint16_t code, const Params& params) {
    const bool accepted = !busy_ && !faults_.busy_stuck;
    log_.push_back({events_.Now(), code, params, accepted});
    if (!accepted) {
        return;
    }
    last_command_ = code;
    busy_ = true;
    events_.Schedule(kCommandBusyMicros, [this] { busy_ = false; });

    const std::optional<CommandFault> fault = TakeFault(code);
    if (fault && fault->never_completes) {
        return;
    }
    const sim::Microseconds usual =
        code == CMD_PROGRAM ? flash_.ProgramDuration() : CompletionDelay(code);
    const sim::Microseconds delay =
        fault && fault->completion_delay ? *fault->completion_delay : usual;
    std::optional<std::uint8_t> forced_result;
    if (fault && fault->result != 0) {
        forced_result = fault->result;
    }
    events_.ScheduleWork(
        delay, [this, code, params, forced_result] { Complete(code, params, forced_result); });
}

std::optional<CommandFault> CommandEngine::TakeFault(std::uint16_t code) {
    const auto found = faults_.commands.find(code);
    if (found == faults_.commands.end()) {
        return std::nullopt;
    }
    CommandFault fault = found->second;
    if (fault.times) {
        if (*fault.times == 0) {
            return std::nullopt;
        }
        --*found->second.times;
    }
    return fault;
}

// A command forced to fail has no effect beyond its status.
void CommandEngine::Complete(std::uint16_t code, const Params& params,
                             std::optional<std::uint8_t> forced_result) {
    const std::uint8_t result = forced_result ? static_cast<std::uint8_t>(*forced_result & 0x7F)
                                              : static_cast<std::uint8_t>(Execute(code, params));
    status_ =
        static_cast<std::uint16_t>((code & kStatusCommandBits) | (result << STATUS_RESULT_SHIFT));
    responses_ = {};
    event_registers_.Raise(EV_CMD);
}

// No command answers in the response registers yet (they read 0). An inquiry for tallies is
// answered by an information frame; other inquiries succeed without one.
CommandResult CommandEngine::Execute(std::uint16_t code, const Params& params) {
    switch (code) {
        case CMD_INITIALIZE:
            return Initialize();
        case CMD_ENABLE:
            return port_.Enable();
        case CMD_DISABLE:
            return port_.Disable();
        case CMD_ALLOCATE:
            return Allocate(params[0]);
        case CMD_INQUIRE:
            return Inquire(params[0]);
        case CMD_ACCESS_READ:
            return AccessRead(params[0]);
        case CMD_ACCESS_WRITE:
            return AccessWrite(params[0]);
        case CMD_DOWNLOAD:
            return flash_.Download(params[0], params[1], params[2]);
        case CMD_PROGRAM:
            return flash_.Program();
        case CMD_TRANSMIT_RECLAIM:
            return TransmitReclaim(params[0]);
        default:
            return CommandResult::kUnknownCommand;
    }
}

// The firmware restarts: the port stops, pending events and work are dropped, frames handed to
// the radio are forgotten (their buffers never come back), the buffers are freed, the paths
// forget their position, a download is forgotten and every record is back at its default.
CommandResult CommandEngine::Initialize() {
    events_.Restart();
    flash_.Forget();
    radio_.Forget();
    info_.Restart();
    port_.Stop();
    records_.Restore();
    buffers_.Clear();
    event_registers_.Clear();
    return CommandResult::kSuccess;
}

CommandResult CommandEngine::Allocate(std::uint16_t bytes) {
    const std::optional<std::uint16_t> fid = buffers_.Allocate(bytes);
    if (!fid) {
        return CommandResult::kNoBufferSpace;
    }
    events_.ScheduleWork(kAllocationEventMicros,
                         [this, fid = *fid] { event_registers_.QueueAllocation(fid); });
    return CommandResult::kSuccess;
}

// The buffer comes back with its allocation event once its frame is off the air, so buffers
// return in the order they were sent.
CommandResult CommandEngine::TransmitReclaim(std::uint16_t fid) {
    const std::span<const std::uint8_t> buffer = buffers_.Contents(fid);
    if (buffer.empty()) {
        return CommandResult::kNoBufferSpace;
    }
    radio_.TransmitBuffer(buffer, [this, fid] {
        events_.ScheduleWork(kAllocationEventMicros,
                             [this, fid] { event_registers_.QueueAllocation(fid); });
    });
    return CommandResult::kSuccess;
}

CommandResult CommandEngine::AccessRead(std::uint16_t rid) {
    const std::optional<std::vector<std::uint16_t>> words = records_.Delivered(rid);
    if (!words) {
        return CommandResult::kNoSuchRecord;
    }
    buffers_.StoreRecord(rid, *words);
    return CommandResult::kSuccess;
}

CommandResult CommandEngine::AccessWrite(std::uint16_t rid) {
    std::optional<std::vector<std::uint16_t>> words = buffers_.WrittenRecord(rid);
    if (!words) {
        return CommandResult::kBadRecord;
    }
    const CommandResult result = records_.Commit(rid, std::move(*words));
    if (result == CommandResult::kSuccess) {
        AnswerScanRequest(rid);
    }
    return result;
}

CommandResult CommandEngine::Inquire(std::uint16_t type) {
    if (type == INFO_TALLIES) {
        events_.ScheduleWork(kInfoFrameMicros, [this] { info_.RaiseTallies(); });
    }
    return CommandResult::kSuccess;
}

// A scan runs over every channel and reports once, after it: what the machine queued for it, or
// else what the air holds. The request's first word is its channel mask.
void CommandEngine::AnswerScanRequest(std::uint16_t rid) {
    if (rid != RID_SCAN_REQUEST && rid != RID_HOST_SCAN_REQUEST) {
        return;
    }
    const std::uint16_t type = rid == RID_SCAN_REQUEST ? INFO_SCAN_RESULTS : INFO_HOST_SCAN_RESULTS;
    if (radio_.Attached() && !info_.ScanQueued()) {
        const std::optional<std::vector<std::uint16_t>> request = records_.Find(rid);
        radio_.RequestScan(type, request && !request->empty() ? request->front() : 0xFFFF);
        return;
    }
    events_.ScheduleWork(kScanMicros, [this, type] { info_.RaiseScanResults(type); });
}

}  // namespace hvw::card
