#pragma once

// The firmware's configuration records: the profile's defaults with its overrides, what the
// machine's firmware changed since (kept through every initialise), and what the host committed
// (forgotten at every initialise). A commit is refused when a fault says so, when a firmware
// without privacy lacks the WEP record, or when a strict firmware does not take the value
// (record_rules.cpp). WEP keys are write-only: reading one delivers zeros of its length.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "card/card_profile.h"
#include "card/controller_types.h"
#include "card/fault_knobs.h"

namespace hvw::card {

class RecordStore {
  public:
    using Words = std::vector<std::uint16_t>;

    RecordStore(const CardProfile& profile, const FaultKnobs& faults);

    const RecordMap& All() const { return records_; }
    std::optional<Words> Find(std::uint16_t rid) const;
    // What CMD_ACCESS_READ hands the host; none for a record the firmware does not have.
    std::optional<Words> Delivered(std::uint16_t rid) const;
    // CMD_ACCESS_WRITE of `words`; a refused record keeps its committed value.
    CommandResult Commit(std::uint16_t rid, Words words);
    // The firmware keeps its own records current, but only those it has.
    void Update(std::uint16_t rid, Words words);
    // CMD_INITIALIZE: every record back at its default.
    void Restore();

    // The machine's firmware has the record, or lacks it, from now on.
    void SetFirmwareRecord(std::uint16_t rid, Words words);
    void RemoveFirmwareRecord(std::uint16_t rid);

  private:
    const CardProfile& profile_;
    const FaultKnobs& faults_;
    std::map<std::uint16_t, std::optional<Words>> firmware_changes_;
    RecordMap records_;
};

}  // namespace hvw::card
