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
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02x", byte);
        text += digits;
    }
    return text;
}

void Print(const RequestSpec& spec, const ndis::RequestCompletion& done,
           const std::vector<UCHAR>& sent, sim::Microseconds at, std::ostream& out) {
    out << "request " << (spec.set ? "set " : "query ") << OidName(spec.oid) << " length "
        << spec.length << " at " << at << " us: " << StatusName(done.status)
        << (spec.set ? ", read " : ", written ") << done.bytes_done << ", needed "
        << done.bytes_needed;
    if (!spec.set && !done.data.empty()) {
        out << ", answer" << HexLine(done.data);
    }
    if (spec.set && done.buffer != sent) {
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
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.at_us.value_or(0) < b.at_us.value_or(0);
    });
    ndis::ProtocolBinding& binding = machine.Host().Binding(station->adapter);
    for (const RequestSpec& spec : ordered) {
        if (spec.at_us) {
            machine.Scheduler().RunUntil(*spec.at_us);
        }
        std::vector<UCHAR> buffer(spec.length, 0);
        std::copy(spec.bytes.begin(), spec.bytes.end(), buffer.begin());
        const std::size_t before = binding.RequestCompletions().size();
        const sim::Microseconds at = machine.Scheduler().Now();
        if (spec.set) {
            binding.Set(spec.oid, buffer);
        } else {
            binding.Query(spec.oid, buffer);
        }
        machine.Scheduler().RunUntil(machine.Scheduler().Now());
        if (binding.RequestCompletions().size() == before) {
            out << "request " << OidName(spec.oid) << ": not answered\n";
            continue;
        }
        Print(spec, binding.RequestCompletions().back(), buffer, at, out);
    }
}

}  // namespace hvw::hvwsim
