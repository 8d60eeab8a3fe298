/*
 * Reads the tally block by querying the adapter twice, with a stretch of virtual time between the
 * queries. The first answer is used just as a sign that the adapter responds; the second is
 * decoded into numbers.
 */
#include "tally_request.h"

#include "little_endian.h"
#include "ndis/protocol_binding.h"
#include "private_requests.h"
#include "request_records.h"

namespace hvw::hvwsim {
namespace {

// Long enough for the card's tally frame to come and the deferred handler to add it up.
constexpr sim::Microseconds kTallyFrameWait = 10'000;

std::optional<std::vector<UCHAR>> AskOnce(machine::Machine& machine,
                                          ndis::ProtocolBinding& binding) {
    // The count taken before the query tells a new completion from an older one that back() would
    // otherwise return.
    const std::size_t before = binding.RequestCompletions().size();
    binding.Query(OID_MAC_TALLIES, TALLY_BLOCK_BYTES);
    // Runs no further than the present time, so a query still pending after this counts as
    // unanswered.
    machine.Scheduler().RunUntil(machine.Scheduler().Now());
    if (binding.RequestCompletions().size() == before) {
        return std::nullopt;
    }
    const ndis::RequestCompletion& done = binding.RequestCompletions().back();
    if (done.status != NDIS_STATUS_SUCCESS || done.data.size() != TALLY_BLOCK_BYTES) {
        return std::nullopt;
    }
    return done.data;
}

}  // namespace

std::optional<std::vector<ULONG>> RequestTallies(machine::Machine& machine,
                                                 const machine::Station& station) {
    if (station.adapter == 0) {
        return std::nullopt;
    }
    ndis::ProtocolBinding& binding = machine.Host().Binding(station.adapter);
    if (!AskOnce(machine, binding)) {
        return std::nullopt;
    }
    machine.Scheduler().RunUntil(machine.Scheduler().Now() + kTallyFrameWait);
    const std::optional<std::vector<UCHAR>> block = AskOnce(machine, binding);
    if (!block) {
        return std::nullopt;
    }
    std::vector<ULONG> entries(TALLY_COUNT);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries are four bytes each, low byte first: entry 3 starts at byte 12.
        entries[i] = LoadLe32(block->data() + 4 * i);
    }
    return entries;
}

}  // namespace hvw::hvwsim
