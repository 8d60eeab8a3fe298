#pragma once

// What the firmware knows about records: which are its own, which are WEP records, which port
// types it runs, and which values a strict firmware takes.

#include <cstdint>
#include <vector>

#include "card/card_profile.h"
#include "card/controller_types.h"

namespace hvw::card {

// Records from here on are the firmware's information records: only it writes them.
inline constexpr std::uint16_t kFirstInformationRecord = 0xFD00;

// The WEP records a firmware without privacy lacks; the keys among them are write-only.
bool IsWepRecord(std::uint16_t rid);
bool IsKeyRecord(std::uint16_t rid);

// Port types the firmware runs: 0 its own IBSS (from station level 5 on), 1 infrastructure,
// 3 pseudo-IBSS, 4 an IBSS the host scans for and joins.
bool PortTypeSupported(std::uint16_t port_type, const CardProfile& profile);

// What a strict firmware answers to committing `words` to `rid`, given what it holds now.
CommandResult CheckRecordWrite(std::uint16_t rid, const std::vector<std::uint16_t>& words,
                               const CardProfile& profile, const RecordMap& committed);

}  // namespace hvw::card
