// Received frames are the air's word: whatever descriptor and body the controller hands up, the
// receive path must read nothing beyond the frame, indicate nothing longer than its receive area,
// and TransferData must copy only from inside the indicated frame; the adapter halts with the
// verifier finding nothing.
//
// Input: one byte of settings (software WEP with a 5- or 13-byte key, exclude-unencrypted,
// promiscuous, driver-side IBSS), four bytes each of TransferData offset and length, then frames
// as a two-byte length and that many bytes of descriptor and body, until the bytes run out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hvxwnds/adapter_context.h"
#include "hvxwnds/driver_package.h"
#include "machine/machine.h"
#include "ndis/ndis_oids.h"
#include "verifier_abort.h"

namespace {

using hvw::fuzzing::Complain;

std::uint32_t Take32(const std::uint8_t* data) {
    return data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24);
}

void Configure(hvxwnds::AdapterContext& adapter, std::uint8_t settings) {
    if (settings & 1) {
        adapter.station.DecryptInDriver = 1;
        adapter.keys.key_length = (settings & 2) ? 13 : 5;
        for (auto& slot : adapter.keys.key_slots) {
            std::fill(std::begin(slot.key), std::end(slot.key), settings);
            slot.present = (settings & 4) ? 1 : 0;
        }
        adapter.keys.key_slots[0].present = 1;
    }
    adapter.keys.exclude_unencrypted = (settings & 8) ? 1 : 0;
    adapter.receive.packet_filter = (settings & 16)
                                        ? NDIS_PACKET_TYPE_PROMISCUOUS
                                        : NDIS_PACKET_TYPE_DIRECTED | NDIS_PACKET_TYPE_BROADCAST |
                                              NDIS_PACKET_TYPE_ALL_MULTICAST;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kPrefix = 9;
    if (size < kPrefix) {
        return 0;
    }
    hvw::machine::Machine machine(hvw::win32::WindowsVersion::kWindowsXp, hvxwnds::DriverPackage());
    hvw::machine::Station& station = machine.AddStation(hvw::card::CardProfile{});
    if (data[0] & 32) {
        machine.Registry().PutDword(station.key, "NetworkType", 0);
        machine.Registry().PutDword(station.key, "IBSSInDriver", 1);
    }
    if (machine.LoadDriver() != NDIS_STATUS_SUCCESS ||
        machine.BootStation(station) != NDIS_STATUS_SUCCESS) {
        Complain(machine, "the adapter did not start");
    }
    machine.Scheduler().Advance(100'000);
    machine.Host().RunAsHandler(station.adapter, [&] {
        Configure(
            *static_cast<hvxwnds::AdapterContext*>(machine.Host().AdapterContext(station.adapter)),
            data[0]);
    });
    hvw::ndis::ProtocolBinding& binding = machine.Host().Binding(station.adapter);
    // Any offset, so that offset + length can wrap; a length no larger than a protocol's buffer
    // could be (the protocol allocates what it asks for).
    constexpr ULONG kMaxTransfer = 0x10000;
    binding.TransferOnReceive(Take32(data + 1), Take32(data + 5) % (kMaxTransfer + 1));
    for (std::size_t at = kPrefix; at + 2 <= size;) {
        const std::size_t length =
            std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        at += 2;
        station.card.InjectReceived(std::vector<std::uint8_t>(data + at, data + at + length));
        at += length;
        machine.Scheduler().Advance(10'000);
    }
    for (const hvw::ndis::ReceiveIndication& receive : binding.Receives()) {
        if (receive.header.size() != 14 || receive.lookahead.size() > 1520 ||
            receive.packet_size != receive.lookahead.size()) {
            Complain(machine, "an indication is out of shape");
        }
    }
    machine.Host().HaltAdapter(station.adapter);
    if (!machine.Host().Violations().empty()) {
        Complain(machine, "the verifier complained");
    }
    return 0;
}
