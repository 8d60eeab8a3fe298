#pragma once

// The card's tallies as a utility reads them: OID_MAC_TALLIES through the adapter's request
// path. The driver asks the card for a fresh tally frame with every such request and answers
// with what it has added up so far, so the request is made twice with the frame's arrival
// between them.

#include <optional>
#include <vector>

#include "machine/machine.h"

namespace hvw::hvwsim {

// The 44 entries of the adapter's tally block; none when the adapter is down or did not answer.
// Runs the machine for a few milliseconds of virtual time.
std::optional<std::vector<ULONG>> RequestTallies(machine::Machine& machine,
                                                 const machine::Station& station);

}  // namespace hvw::hvwsim
