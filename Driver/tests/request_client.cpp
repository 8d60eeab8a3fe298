/*
 * Sends queries and sets through the host's protocol binding and turns each completion into an
 * Answer. The Query and Set functions differ only in the call they hand to Run, which submits it,
 * lets the work that is already due finish and checks the completion. The remaining helpers build
 * and read little-endian request buffers.
 */
#include "request_client.h"

#include "little_endian.h"

namespace hvxwnds::testing {
namespace {

// The binding may answer at once when the adapter is idle, so the count is taken first.
template <typename Submit>
Answer Run(TestMachine& machine, Submit submit) {
    hvw::ndis::ProtocolBinding& binding = machine.host.Binding(machine.adapter);
    const std::size_t before = binding.RequestCompletions().size();
    submit(binding);
    // Runs what is due now without moving the clock on, so a request that waits for a later time
    // counts as unanswered.
    machine.scheduler.RunUntil(machine.scheduler.Now());
    const auto& done = binding.RequestCompletions();
    EXPECT_EQ(done.size(), before + 1) << "the request was not answered";
    // Leaving here keeps back() from being called on an empty list.
    if (done.size() != before + 1) {
        return {};
    }
    const hvw::ndis::RequestCompletion& completion = done.back();
    EXPECT_FALSE(completion.pended);
    EXPECT_EQ(machine.Adapter().requests.request_guard, 0);
    return {completion.status, completion.bytes_done, completion.bytes_needed, completion.data,
            completion.buffer};
}

}  // namespace

Answer Query(TestMachine& machine, ULONG oid, ULONG length) {
    return Run(machine, [&](auto& binding) { binding.Query(oid, length); });
}

Answer Query(TestMachine& machine, ULONG oid, std::vector<UCHAR> contents) {
    return Run(machine, [&](auto& binding) { binding.Query(oid, std::move(contents)); });
}

Answer Set(TestMachine& machine, ULONG oid, std::vector<UCHAR> data) {
    return Run(machine, [&](auto& binding) { binding.Set(oid, std::move(data)); });
}

std::vector<UCHAR> Le32(ULONG value) {
    std::vector<UCHAR> bytes(4);
    StoreLe32(bytes.data(), value);
    return bytes;
}

std::vector<UCHAR> Le16(USHORT value) {
    std::vector<UCHAR> bytes(2);
    StoreLe16(bytes.data(), value);
    return bytes;
}

// Short data gives a marker value instead of a read past the end: offset 4 needs at least 8 bytes.
ULONG Le32At(const std::vector<UCHAR>& bytes, std::size_t offset) {
    return offset + 4 <= bytes.size() ? LoadLe32(bytes.data() + offset) : 0xDEADBEEF;
}

std::vector<UCHAR> Concat(std::vector<UCHAR> head, const std::vector<UCHAR>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace hvxwnds::testing
