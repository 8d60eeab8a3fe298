#pragma once

// The text form of the card's records for `hvwsim --dump records`: one line per record, sorted by
// rid, "rid: w1 w2 ..." with the rid and each data word as four lower-case hex digits ("fd40:
// 0001"); a record without data words is its rid and the colon ("fc80:").

#include <string>
#include <vector>

#include "card/controller_types.h"

namespace hvw::card {

std::vector<std::string> RecordDumpLines(const RecordMap& records);

}  // namespace hvw::card
