/*
 * Issues the parsed requests to the first station's adapter and prints one line for each.
 * MakeRequests sorts them by time, moves the virtual clock when a request asks for it, and sends
 * each through the protocol binding. It finds the answer by watching the binding's list of
 * completions grow, and Print then formats the newest one.
 */
#include "request_run.h"

#include <algorithm>
#include <cstdio>

#include "ndis/protocol_binding.h"
#include "request_names.h"

namespace hvw::hvwsim {
namespace {

std::string HexLine(const std::vector<UCHAR>& bytes) {
    std::string text;
    for (const UCHAR byte : bytes) {
        // Holds a space, two hex digits and the terminating zero, which is all one byte needs.
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02x", byte);
        text += digits;
    }
    return text;
}

void Print(const RequestSpec& wanted, const ndis::RequestCompletion& done,
           const std::vector<UCHAR>& sent, sim::Microseconds at, std::ostream& out) {
    out << "request " << (wanted.set ? "set " : "query ") << OidName(wanted.oid) << " length "
        << wanted.length << " at " << at << " us: " << StatusName(done.status)
        << (wanted.set ? ", read " : ", written ") << done.bytes_done << ", needed "
        << done.bytes_needed;
    if (!wanted.set && !done.data.empty()) {
        out << ", answer" << HexLine(done.data);
    }
    // A set normally leaves its buffer alone, so the contents are shown only when they differ from
    // what was sent.
    if (wanted.set && done.buffer != sent) {
        out << ", buffer now" << HexLine(done.buffer);
    }
    out << '\n';
}

}  // namespace

void MakeRequests(machine::Machine& machine, const std::vector<RequestSpec>& requests,
                  std::ostream& out) {
    if (requests.empty()) {
        return;
    }
    const machine::Station* station =
        machine.Stations().empty() ? nullptr : machine.Stations().front().get();
    if (!station || station->adapter == 0) {
        out << "request: no adapter is up to ask\n";
        return;
    }
    std::vector<RequestSpec> ordered = requests;
    // Requests without a time sort as 0 and so go first. The stable sort keeps requests with equal
    // times in the order they were given.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.at_us.value_or(0) < b.at_us.value_or(0);
    });
    ndis::ProtocolBinding& binding = machine.Host().Binding(station->adapter);
    for (const RequestSpec& wanted : ordered) {
        if (wanted.at_us) {
            machine.Scheduler().RunUntil(*wanted.at_us);
        }
        // The buffer has the full requested length, zero filled. The copy needs wanted.bytes to be
        // no longer than that, which ParseRequestSpec has checked.
        std::vector<UCHAR> buffer(wanted.length, 0);
        std::copy(wanted.bytes.begin(), wanted.bytes.end(), buffer.begin());
        // The count is taken before the call because the request may complete inside it.
        const std::size_t before = binding.RequestCompletions().size();
        const sim::Microseconds at = machine.Scheduler().Now();
        if (wanted.set) {
            binding.Set(wanted.oid, buffer);
        } else {
            binding.Query(wanted.oid, buffer);
        }
        // Lets work already due at this moment run, so that a completion which is merely queued
        // still counts, without moving on to a later time.
        machine.Scheduler().RunUntil(machine.Scheduler().Now());
        if (binding.RequestCompletions().size() == before) {
            out << "request " << OidName(wanted.oid) << ": not answered\n";
            continue;
        }
        Print(wanted, binding.RequestCompletions().back(), buffer, at, out);
    }
}

}  // namespace hvw::hvwsim
