/*
 * Keeps the live record map that reads and commits work on, beside a log of firmware changes that
 * outlives it. Commit and Update touch just the live map; SetFirmwareRecord and
 * RemoveFirmwareRecord write both, so Restore can start from the profile's defaults and replay the
 * log. Profile and fault knobs are held by reference: they must outlive the store, and a changed
 * knob counts from the next commit.
 */
#include "record_store.h"

#include "default_records.h"
#include "record_rules.h"

namespace hvw::card {

RecordStore::RecordStore(const CardProfile& profile, const FaultKnobs& faults)
    : profile_(profile), faults_(faults), records_(DefaultRecords(profile)) {}

std::optional<RecordStore::Words> RecordStore::Find(std::uint16_t rid) const {
    const auto found = records_.find(rid);
    if (found == records_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Keys show their length, not their bytes.
std::optional<RecordStore::Words> RecordStore::Delivered(std::uint16_t rid) const {
    const auto found = records_.find(rid);
    if (found == records_.end() || rid < kFirstRecordBuffer) {
        return std::nullopt;
    }
    return IsKeyRecord(rid) ? Words(found->second.size(), 0) : found->second;
}

CommandResult RecordStore::Commit(std::uint16_t rid, Words words) {
    if (faults_.refused_record_writes.contains(rid)) {
        return CommandResult::kValueRefused;
    }
    if (!profile_.privacy_implemented && IsWepRecord(rid)) {
        return CommandResult::kNoSuchRecord;
    }
    if (profile_.strict_record_checks) {
        // Judged against what is stored now, so order matters: with supported rates 3 committed,
        // basic rates 4 are refused.
        const CommandResult verdict = CheckRecordWrite(rid, words, profile_, records_);
        if (verdict != CommandResult::kSuccess) {
            return verdict;
        }
    }
    // Without strict checks this also creates a record the map lacked.
    records_[rid] = std::move(words);
    return CommandResult::kSuccess;
}

void RecordStore::Update(std::uint16_t rid, Words words) {
    if (const auto found = records_.find(rid); found != records_.end()) {
        found->second = std::move(words);
    }
}

void RecordStore::Restore() {
    records_ = DefaultRecords(profile_);
    for (const auto& [rid, words] : firmware_changes_) {
        if (words) {
            records_[rid] = *words;
        } else {
            // An empty optional logs a removal, so the default must go again.
            records_.erase(rid);
        }
    }
}

void RecordStore::SetFirmwareRecord(std::uint16_t rid, Words words) {
    firmware_changes_[rid] = words;
    records_[rid] = std::move(words);
}

void RecordStore::RemoveFirmwareRecord(std::uint16_t rid) {
    firmware_changes_[rid] = std::nullopt;
    records_.erase(rid);
}

}  // namespace hvw::card
