#include "card/card_timing.h"
#include "card/mac_controller.h"
#include "default_records.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_rules.h"
#include "rid_record.h"

namespace hvw::card {
namespace {

// The status echoes the command's low six bits, so even a successful status is not 0.
constexpr std::uint16_t kStatusCommandBits = 0x003F;

// Transmit buffers: ids from kFirstFid on, kFidStep apart, below the record ids; the card has
// room for kMaxFids of at most kMaxBufferBytes each.
constexpr std::uint16_t kFirstFid = 0x0100;
constexpr std::uint16_t kFidStep = 0x0010;
constexpr std::size_t kMaxFids = 32;
constexpr std::uint16_t kMaxBufferBytes = 2400;

}  // namespace

void MacController::AcceptCommand(std::uint16_t code) {
    const std::array<std::uint16_t, 3> params = {Plain(REG_PARAM0), Plain(REG_PARAM1),
                                                 Plain(REG_PARAM2)};
    const bool accepted = !command_busy_ && !faults_.busy_stuck;
    command_log_.push_back({scheduler_.Now(), code, params, accepted});
    if (!accepted) {
        return;
    }
    last_command_ = code;
    command_busy_ = true;
    Schedule(kCommandBusyMicros, [this] { command_busy_ = false; });

    const std::optional<CommandFault> fault = TakeCommandFault(code);
    if (fault && fault->never_completes) {
        return;
    }
    const sim::Microseconds delay =
        fault && fault->completion_delay ? *fault->completion_delay : CompletionDelay(code);
    std::optional<std::uint8_t> forced_result;
    if (fault && fault->result != 0) {
        forced_result = fault->result;
    }
    ScheduleWork(delay, [this, code, params, forced_result] {
        CompleteCommand(code, params, forced_result);
    });
}

std::optional<CommandFault> MacController::TakeCommandFault(std::uint16_t code) {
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
void MacController::CompleteCommand(std::uint16_t code, std::array<std::uint16_t, 3> params,
                                    std::optional<std::uint8_t> forced_result) {
    const std::uint8_t result = forced_result ? static_cast<std::uint8_t>(*forced_result & 0x7F)
                                              : static_cast<std::uint8_t>(Execute(code, params));
    status_ =
        static_cast<std::uint16_t>((code & kStatusCommandBits) | (result << STATUS_RESULT_SHIFT));
    responses_ = {};
    RaiseEvents(EV_CMD);
}

// No command answers in the response registers yet (they read 0). Inquiries succeed without an
// information frame for now; transmit, download and program are not modelled yet and complete
// as unknown commands.
CommandResult MacController::Execute(std::uint16_t code,
                                     const std::array<std::uint16_t, 3>& params) {
    switch (code) {
        case CMD_INITIALIZE:
            return Initialize();
        case CMD_ENABLE:
            return EnablePort();
        case CMD_DISABLE:
            return DisablePort();
        case CMD_ALLOCATE:
            return Allocate(params[0]);
        case CMD_INQUIRE:
            return CommandResult::kSuccess;
        case CMD_ACCESS_READ:
            return AccessRead(params[0]);
        case CMD_ACCESS_WRITE:
            return AccessWrite(params[0]);
        default:
            return CommandResult::kUnknownCommand;
    }
}

// The firmware restarts: the port stops, pending events and work are dropped, the buffers are
// freed, the paths forget their position and every record is back at its default.
CommandResult MacController::Initialize() {
    ++initialize_count_;
    port_enabled_ = false;
    port_type_ = 0;
    records_ = DefaultRecords(profile_);
    event_status_ = 0;
    info_fid_ = rx_fid_ = alloc_fid_ = 0;
    for (AccessPath& path : paths_) {
        if (path.positioned_event) {
            Unschedule(*path.positioned_event);
        }
        path = AccessPath{};
    }
    buffers_.clear();
    host_written_records_.clear();
    allocations_pending_.clear();
    next_fid_ = 0;
    UpdateInterruptLine();
    return CommandResult::kSuccess;
}

CommandResult MacController::Allocate(std::uint16_t bytes) {
    if (bytes == 0 || bytes > kMaxBufferBytes || AllocatedBuffers() >= kMaxFids) {
        return CommandResult::kNoBufferSpace;
    }
    const auto fid = static_cast<std::uint16_t>(kFirstFid + kFidStep * next_fid_++);
    buffers_[fid].assign((bytes + 1u) & ~1u, 0);
    ScheduleWork(kAllocationEventMicros, [this, fid] { QueueAllocationEvent(fid); });
    return CommandResult::kSuccess;
}

// One allocation event at a time: the next id is shown once the host acknowledged the last.
void MacController::QueueAllocationEvent(std::uint16_t fid) {
    allocations_pending_.push_back(fid);
    if ((event_status_ & EV_ALLOC) == 0) {
        DeliverNextAllocation();
    }
}

void MacController::DeliverNextAllocation() {
    if (allocations_pending_.empty()) {
        return;
    }
    alloc_fid_ = allocations_pending_.front();
    allocations_pending_.pop_front();
    RaiseEvents(EV_ALLOC);
}

std::size_t MacController::AllocatedBuffers() const {
    std::size_t count = 0;
    for (const auto& [id, bytes] : buffers_) {
        count += id < kFirstRecordBuffer ? 1 : 0;
    }
    return count;
}

CommandResult MacController::AccessRead(std::uint16_t rid) {
    const auto record = records_.find(rid);
    if (record == records_.end() || rid < kFirstRecordBuffer) {
        return CommandResult::kNoSuchRecord;
    }
    // Keys are write-only: their length shows, their bytes do not.
    const std::vector<std::uint16_t> words =
        IsKeyRecord(rid) ? std::vector<std::uint16_t>(record->second.size(), 0) : record->second;
    std::vector<std::uint8_t>& buffer = buffers_[rid];
    buffer.assign(RidRecordBytes(RidRecordLength(static_cast<std::uint16_t>(words.size()))), 0);
    StoreLe16(buffer.data() + RID_RECORD_LENGTH_OFFSET,
              RidRecordLength(static_cast<std::uint16_t>(words.size())));
    StoreLe16(buffer.data() + RID_RECORD_RID_OFFSET, rid);
    for (std::size_t i = 0; i < words.size(); ++i) {
        StoreLe16(buffer.data() + RID_RECORD_DATA_OFFSET + 2 * i, words[i]);
    }
    host_written_records_.erase(rid);
    return CommandResult::kSuccess;
}

CommandResult MacController::AccessWrite(std::uint16_t rid) {
    const auto found = buffers_.find(rid);
    if (found == buffers_.end() || rid < kFirstRecordBuffer ||
        found->second.size() < RID_RECORD_HEADER_BYTES) {
        return CommandResult::kBadRecord;
    }
    const std::vector<std::uint8_t>& buffer = found->second;
    const std::uint16_t length = LoadLe16(buffer.data() + RID_RECORD_LENGTH_OFFSET);
    if (length == 0 || LoadLe16(buffer.data() + RID_RECORD_RID_OFFSET) != rid ||
        RidRecordBytes(length) > buffer.size()) {
        return CommandResult::kBadRecord;
    }
    std::vector<std::uint16_t> words(length - 1u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = LoadLe16(buffer.data() + RID_RECORD_DATA_OFFSET + 2 * i);
    }
    return CommitRecord(rid, std::move(words));
}

// A refused record keeps its committed value.
CommandResult MacController::CommitRecord(std::uint16_t rid, std::vector<std::uint16_t> words) {
    if (faults_.refused_record_writes.contains(rid)) {
        return CommandResult::kValueRefused;
    }
    if (!profile_.privacy_implemented && IsWepRecord(rid)) {
        return CommandResult::kNoSuchRecord;
    }
    if (profile_.strict_record_checks) {
        const CommandResult verdict = CheckRecordWrite(rid, words, profile_, records_);
        if (verdict != CommandResult::kSuccess) {
            return verdict;
        }
    }
    records_[rid] = std::move(words);
    return CommandResult::kSuccess;
}

}  // namespace hvw::card
