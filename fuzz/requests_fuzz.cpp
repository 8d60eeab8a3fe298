// Every user program and the firmware tool reach the driver only through information requests,
// with OIDs, buffers and lengths of their own choosing: whatever they send, each answer comes at
// once, claims no byte beyond its buffer, writes nothing past it (the host's guard bytes), leaves
// the request guard at 0, and the adapter halts with the verifier finding nothing.
//
// Input: requests as (direction and OID choice, OID bytes, length, data) until the bytes run out.
// The OID choice picks one of the OIDs the driver lists as supported, or one of its private
// families with the input's low bits, or takes the four bytes as they are.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hvxwnds/adapter_context.h"
#include "hvxwnds/driver_package.h"
#include "little_endian.h"
#include "machine/machine.h"
#include "ndis/ndis_oids.h"
#include "verifier_abort.h"

namespace {

using hvw::fuzzing::Complain;

using hvw::machine::Machine;
using hvw::machine::Station;
using hvw::ndis::ProtocolBinding;

// Runs the request to its answer and checks it.
void Answer(Machine& machine, const Station& station, bool set, ULONG oid, std::vector<UCHAR> data,
            ULONG length) {
    ProtocolBinding& binding = machine.Host().Binding(station.adapter);
    const std::size_t before = binding.RequestCompletions().size();
    if (set) {
        data.resize(length);
        binding.Set(oid, std::move(data));
    } else {
        data.resize(length);
        binding.Query(oid, std::move(data));
    }
    machine.Scheduler().RunUntil(machine.Scheduler().Now());
    const auto& done = binding.RequestCompletions();
    if (done.size() != before + 1 || done.back().pended) {
        Complain(machine, "a request was not answered at once");
    }
    if (done.back().bytes_done > length) {
        Complain(machine, "an answer claims bytes beyond its buffer");
    }
    const auto* adapter =
        static_cast<const hvxwnds::AdapterContext*>(machine.Host().AdapterContext(station.adapter));
    if (adapter->requests.request_guard != 0) {
        Complain(machine, "the request guard stayed set");
    }
    if (!machine.Host().Violations().empty()) {
        Complain(machine, "the verifier complained");
    }
}

std::vector<ULONG> SupportedOids(Machine& machine, const Station& station) {
    ProtocolBinding& binding = machine.Host().Binding(station.adapter);
    binding.Query(OID_GEN_SUPPORTED_LIST, 4096);
    machine.Scheduler().RunUntil(machine.Scheduler().Now());
    const hvw::ndis::RequestCompletion& answer = binding.RequestCompletions().back();
    std::vector<ULONG> oids;
    for (std::size_t at = 0; at + 4 <= answer.data.size(); at += 4) {
        oids.push_back(LoadLe32(answer.data.data() + at));
    }
    return oids;
}

ULONG OidOf(std::uint8_t choice, ULONG bytes, const std::vector<ULONG>& supported) {
    switch (choice % 3) {
        case 0:
            return supported.empty() ? bytes : supported[bytes % supported.size()];
        case 1:  // the private families 0xFF01xxxx, 0xFF02xxxx and 0xFF03xxxx
            return 0xFF000000u | (1 + bytes % 3) << 16 | (bytes >> 8 & 0xFFFF);
        default:
            return bytes;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Machine machine(hvw::win32::WindowsVersion::kWindowsXp, hvxwnds::DriverPackage());
    Station& station = machine.AddStation(hvw::card::CardProfile{});
    if (machine.LoadDriver() != NDIS_STATUS_SUCCESS ||
        machine.BootStation(station) != NDIS_STATUS_SUCCESS) {
        Complain(machine, "the adapter did not start");
    }
    const std::vector<ULONG> supported = SupportedOids(machine, station);
    constexpr std::size_t kHeader = 1 + 4 + 2;
    constexpr ULONG kMaxLength = 2048;
    for (std::size_t at = 0; at + kHeader <= size;) {
        const std::uint8_t choice = data[at];
        const ULONG oid = OidOf(choice >> 1, LoadLe32(data + at + 1), supported);
        const ULONG length = LoadLe16(data + at + 5) % (kMaxLength + 1);
        at += kHeader;
        const std::size_t given = std::min<std::size_t>(length, size - at);
        Answer(machine, station, (choice & 1) != 0, oid,
               std::vector<UCHAR>(data + at, data + at + given), length);
        at += given;
    }
    machine.Host().HaltAdapter(station.adapter);
    if (!machine.Host().Violations().empty() || !machine.Host().LiveAllocations().empty()) {
        Complain(machine, "the adapter did not halt cleanly");
    }
    return 0;
}
