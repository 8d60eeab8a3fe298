/*
 * Carries a caller's NDIS request to the adapter's protocol binding and brings the answer back.
 * MakeRequest resolves the handle, copies the input buffer, issues a query or set, and runs
 * simulated time until a matching completion shows up or waiting is pointless. The answer's bytes,
 * counts and status then go back into the caller's record. The wait is blocking even when an
 * OVERLAPPED is given.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "ndis/protocol_binding.h"
#include "ndw32n50/request_library.h"
#include "win32/synch_api.h"
#include "win32/waitable.h"

namespace hvw::ndw32n50 {
namespace {

// A request NDIS holds longer than this (a reset that never completes) is given up.
constexpr sim::Microseconds kLongestWait = 60'000'000;

// The parts that queries and sets have in common, so that MakeRequest need not care which union
// member is in use.
struct RequestFields {
    bool query = true;
    NDIS_OID oid = 0;
    PVOID buffer = nullptr;
    UINT length = 0;
};

// Any request type other than NdisRequestSetInformation is read as a query.
RequestFields FieldsOf(const W32nRequest& request) {
    const auto& ndis = request.NdisRequest;
    if (ndis.RequestType == NdisRequestSetInformation) {
        const auto& set = ndis.DATA.SET_INFORMATION;
        return {false, set.Oid, set.InformationBuffer, set.InformationBufferLength};
    }
    const auto& query = ndis.DATA.QUERY_INFORMATION;
    return {true, query.Oid, query.InformationBuffer, query.InformationBufferLength};
}

void StoreCounts(W32nRequest& request, const ndis::RequestCompletion& done) {
    auto& ndis = request.NdisRequest;
    if (ndis.RequestType == NdisRequestSetInformation) {
        ndis.DATA.SET_INFORMATION.BytesRead = done.bytes_done;
        ndis.DATA.SET_INFORMATION.BytesNeeded = done.bytes_needed;
    } else {
        ndis.DATA.QUERY_INFORMATION.BytesWritten = done.bytes_done;
        ndis.DATA.QUERY_INFORMATION.BytesNeeded = done.bytes_needed;
    }
}

// The binding answers in order; ours is the first answer after `from` of its kind and OID.
const ndis::RequestCompletion* AnswerOf(const ndis::ProtocolBinding& binding, std::size_t from,
                                        const RequestFields& fields) {
    const auto& done = binding.RequestCompletions();
    const ndis::RequestKind kind =
        fields.query ? ndis::RequestKind::kQuery : ndis::RequestKind::kSet;
    const auto found =
        std::find_if(done.begin() + static_cast<std::ptrdiff_t>(from), done.end(),
                     [&](const ndis::RequestCompletion& completion) {
                         return completion.kind == kind && completion.oid == fields.oid;
                     });
    return found == done.end() ? nullptr : &*found;
}

}  // namespace

NDIS_STATUS RequestLibrary::MakeRequest(LONG handle, W32nRequest& request,
                                        LPOVERLAPPED overlapped) {
    // Handles are looked up in this library's own table, so one opened by another process fails
    // here.
    const auto open = open_.find(handle);
    if (open == open_.end()) {
        Fail(ERROR_INVALID_HANDLE);
        return NDIS_STATUS_FAILURE;
    }
    const RequestFields fields = FieldsOf(request);
    // A null buffer is accepted with length zero, as in a set that carries no data.
    if (fields.buffer == nullptr && fields.length != 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return NDIS_STATUS_FAILURE;
    }
    auto* bytes = static_cast<UCHAR*>(fields.buffer);
    std::vector<UCHAR> contents(bytes, bytes + fields.length);

    ndis::ProtocolBinding& binding = installation_.Host().Binding(open->second);
    // Completions already listed belong to earlier requests; remembering their count keeps an old
    // answer with the same OID from being taken for this one.
    const std::size_t from = binding.RequestCompletions().size();
    if (fields.query) {
        binding.Query(fields.oid, std::move(contents));
    } else {
        binding.Set(fields.oid, std::move(contents));
    }
    // Most requests are answered at once; one NDIS holds is answered by the machine's events,
    // which run while the caller waits for the next of them.
    sim::Scheduler& clock = installation_.Scheduler();
    // The limit is in simulated time: 60,000,000 microseconds is 60 seconds from now.
    const sim::Microseconds give_up = clock.Now() + kLongestWait;
    while (AnswerOf(binding, from, fields) == nullptr && clock.Now() < give_up) {
        // With no event due, nothing is left that could produce the answer, so waiting longer
        // would not help.
        const std::optional<sim::Microseconds> next = clock.NextDue();
        if (!next) {
            break;
        }
        // An event may be due at a time already past, so the target is never set before the
        // present.
        win32::BlockUntil({}, std::max(*next, clock.Now()));
    }
    const ndis::RequestCompletion* done = AnswerOf(binding, from, fields);
    // Without an answer the caller's buffer and counts stay untouched.
    if (done == nullptr) {
        return NDIS_STATUS_FAILURE;
    }
    if (overlapped != nullptr && overlapped->hEvent != 0) {
        SetEvent(overlapped->hEvent);
    }
    // The copy is bounded by both sizes: an answer longer than the caller's buffer is cut, a
    // shorter one leaves the rest of the buffer alone.
    std::copy_n(done->buffer.begin(), std::min<std::size_t>(done->buffer.size(), fields.length),
                bytes);
    StoreCounts(request, *done);
    return done->status;
}

}  // namespace hvw::ndw32n50
