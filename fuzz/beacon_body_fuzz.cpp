// Beacons come off the air from anyone: whatever their bodies hold, the driver running an IBSS
// must examine them without reading outside the body, keep its peer table sound, and halt with
// the verifier finding nothing.
//
// Input: one byte choosing the transmit rate setting, then beacons as (transmitter byte, 16-bit
// little-endian body length, body) until the bytes run out. Every beacon names the network the
// driver created, whose SSID is "lab".

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "hvxwnds/driver_package.h"
#include "hvxwnds/ibss.h"
#include "machine/machine.h"
#include "rx_frame_descriptor.h"
#include "verifier_abort.h"

namespace {

using hvw::fuzzing::Complain;

constexpr DWORD kTxRates[] = {15, 1, 2, 4, 8, 3};

void CheckPeers(const hvw::machine::Machine& machine, const hvxwnds::IbssState& ibss) {
    if (ibss.ibss_default_basic_rate == 0 || ibss.ibss_default_basic_rate > 0x7F) {
        Complain(machine, "the default basic rate left the rates");
    }
    for (const hvxwnds::IbssPeerEntry& peer : ibss.peers) {
        if (peer.in_use > 1 || peer.short_preamble > 1 || peer.rate > 0x7F) {
            Complain(machine, "a peer entry holds what no beacon gave it");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    hvw::machine::Machine machine(hvw::win32::WindowsVersion::kWindowsXp, hvxwnds::DriverPackage());
    hvw::machine::Station& station = machine.AddStation(hvw::card::CardProfile{});
    machine.Registry().PutDword(station.key, "NetworkType", 0);
    machine.Registry().PutDword(station.key, "IBSSInDriver", 1);
    machine.Registry().PutDword(station.key, "TxRate", kTxRates[data[0] % 6]);
    machine.Registry().PutString(station.key, "SSID", "lab");
    if (machine.LoadDriver() != NDIS_STATUS_SUCCESS ||
        machine.BootStation(station) != NDIS_STATUS_SUCCESS) {
        Complain(machine, "the adapter did not start");
    }
    machine.Scheduler().Advance(100'000);
    for (std::size_t at = 1; at + 3 <= size;) {
        const std::size_t claimed = data[at + 1] | (data[at + 2] << 8);
        const std::size_t length = std::min(claimed, size - at - 3);
        const std::uint8_t* body = data + at + 3;
        machine.Host().RunAsHandler(station.adapter, [&] {
            auto& adapter = *static_cast<hvxwnds::AdapterContext*>(
                machine.Host().AdapterContext(station.adapter));
            std::array<UCHAR, RX_DESC_BYTES> descriptor{};
            descriptor[RX_DESC_FRAME_CONTROL] = FRAME_CONTROL_BEACON;
            descriptor[RX_DESC_ADDRESS2 + 5] = data[at];
            std::copy_n(adapter.link.current_bssid, 6, descriptor.begin() + RX_DESC_ADDRESS3);
            hvxwnds::ExamineBeacon(adapter, descriptor.data(), body, static_cast<ULONG>(length));
            CheckPeers(machine, adapter.ibss);
        });
        machine.Scheduler().Advance(1'000'000);
        at += 3 + length;
    }
    machine.Host().HaltAdapter(station.adapter);
    if (!machine.Host().Violations().empty()) {
        Complain(machine, "the verifier complained");
    }
    return 0;
}
