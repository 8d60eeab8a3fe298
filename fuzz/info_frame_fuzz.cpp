// The controller's information frames are the card's word: whatever bytes stand in the frame
// buffer, length word and type included, the driver must take them without reading past what it
// read, and the adapter must tick on and halt with the verifier finding nothing.
//
// Input: one byte choosing the station's mode (infrastructure or a driver-run IBSS) and whether
// a scan is pending, then the frame's bytes (at most the 2056 the driver reads).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "hvxwnds/driver_package.h"
#include "hvxwnds/info_frame_handler.h"
#include "info_frames.h"
#include "machine/machine.h"
#include "verifier_abort.h"

namespace {

using hvw::fuzzing::Complain;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    hvw::machine::Machine machine(hvw::win32::WindowsVersion::kWindowsXp, hvxwnds::DriverPackage());
    hvw::machine::Station& station = machine.AddStation(hvw::card::CardProfile{});
    if (data[0] & 1) {
        machine.Registry().PutDword(station.key, "NetworkType", 0);
        machine.Registry().PutDword(station.key, "IBSSInDriver", 1);
    }
    if (machine.LoadDriver() != NDIS_STATUS_SUCCESS ||
        machine.BootStation(station) != NDIS_STATUS_SUCCESS) {
        Complain(machine, "the adapter did not start");
    }
    machine.Scheduler().Advance(100'000);
    const std::size_t length = std::min<std::size_t>(size - 1, INFO_FRAME_BYTES);
    machine.Host().RunAsHandler(station.adapter, [&] {
        auto& adapter =
            *static_cast<hvxwnds::AdapterContext*>(machine.Host().AdapterContext(station.adapter));
        adapter.link.scan_pending = (data[0] & 2) ? 1 : 0;
        hvxwnds::HandleInfoFrame(adapter, data + 1, static_cast<ULONG>(length));
    });
    machine.Scheduler().Advance(12'000'000);
    machine.Host().HaltAdapter(station.adapter);
    if (!machine.Host().Violations().empty()) {
        Complain(machine, "the verifier complained");
    }
    return 0;
}
