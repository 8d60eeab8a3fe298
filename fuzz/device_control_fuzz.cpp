// User programs reach the driver through device control requests of their own choosing: the
// HVXWIOC virtual device on Windows 9x and the adapter's NDIS device on the NT family. Whatever
// code, input and output a program sends, each answer claims no byte beyond the output buffer
// (the sanitizer sees every read and write past the exact buffers), and the adapter halts with
// the verifier finding nothing.
//
// Input: a family byte, then requests as (code choice, OID or code bytes, input length, output
// length, input bytes) until the bytes run out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hvxwioc_control_codes.h"
#include "hvxwnds/driver_package.h"
#include "little_endian.h"
#include "machine/machine.h"
#include "ndis/device_control.h"
#include "verifier_abort.h"

namespace {

using hvw::fuzzing::Complain;
using hvw::machine::Machine;
using hvw::machine::Station;
using hvw::ndis::FileId;
using hvw::win32::WindowsVersion;

constexpr ULONG kMaxLength = 4096;

WindowsVersion FamilyOf(std::uint8_t byte) {
    constexpr WindowsVersion kFamilies[] = {WindowsVersion::kWindows98, WindowsVersion::kWindowsMe,
                                            WindowsVersion::kWindowsNt4,
                                            WindowsVersion::kWindowsXp};
    return kFamilies[byte % std::size(kFamilies)];
}

ULONG CodeOf(std::uint8_t choice, ULONG bytes) {
    switch (choice % 6) {
        case 0:
        case 1:
            return IOCTL_NDIS_QUERY_GLOBAL_STATS;
        case 2:
            return IOCTL_MAC_OPEN_ADAPTER;
        case 3:
            return IOCTL_MAC_ENUM_ADAPTERS;
        case 4:
            return IOCTL_MAC_CLOSE_ADAPTER;
        default:
            return bytes;
    }
}

std::string DevicePath(const Machine& machine, const Station& station) {
    const bool is_9x = hvw::win32::IsWindows9x(machine.Version());
    return std::string("\\\\.\\") + (is_9x ? HVXWIOC_DEVICE_NAME : station.description.name);
}

// Runs one request to its answer, letting a pended one complete.
void Control(Machine& machine, FileId file, ULONG code, const std::vector<UCHAR>& input,
             ULONG output_length) {
    std::vector<UCHAR> output(output_length);
    ULONG returned = 0;
    std::optional<ULONG> completed;
    machine.Objects().DeviceControl(file, code, input.data(), static_cast<ULONG>(input.size()),
                                    output.data(), output_length, &returned,
                                    [&](NTSTATUS, ULONG bytes) { completed = bytes; });
    machine.Scheduler().RunUntil(machine.Scheduler().Now());
    if (returned > output_length || completed.value_or(0) > output_length) {
        Complain(machine, "an answer claims bytes beyond its buffer");
    }
    if (!machine.Host().Violations().empty()) {
        Complain(machine, "the verifier complained");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Machine machine(FamilyOf(data[0]), hvxwnds::DriverPackage());
    Station& station = machine.AddStation(hvw::card::CardProfile{});
    if (machine.LoadDriver() != NDIS_STATUS_SUCCESS ||
        machine.BootStation(station) != NDIS_STATUS_SUCCESS) {
        Complain(machine, "the adapter did not start");
    }
    NTSTATUS status = 0;
    const std::optional<FileId> file =
        machine.Objects().Open(DevicePath(machine, station), &status);
    if (!file) {
        Complain(machine, "the device did not open");
    }
    constexpr std::size_t kHeader = 1 + 4 + 2 + 2;
    for (std::size_t at = 1; at + kHeader <= size;) {
        const std::uint8_t choice = data[at];
        const ULONG bytes = LoadLe32(data + at + 1);
        const ULONG input_length = LoadLe16(data + at + 5) % (kMaxLength + 1);
        const ULONG output_length = LoadLe16(data + at + 7) % (kMaxLength + 1);
        at += kHeader;
        const std::size_t given = std::min<std::size_t>(input_length, size - at);
        std::vector<UCHAR> input(data + at, data + at + given);
        at += given;
        const ULONG code = CodeOf(choice, bytes);
        if (code == IOCTL_NDIS_QUERY_GLOBAL_STATS && (choice & 0x80) != 0) {
            // An OID the driver knows, in front of what the input gives.
            const UCHAR oid[4] = {UCHAR(bytes), UCHAR(bytes >> 8), 0x01, 0xFF};
            input.insert(input.begin(), oid, oid + 4);
        }
        Control(machine, *file, code, input, output_length);
    }
    machine.Objects().Close(*file);
    machine.Host().HaltAdapter(station.adapter);
    if (!machine.Host().Violations().empty() || !machine.Host().LiveAllocations().empty()) {
        Complain(machine, "the adapter did not halt cleanly");
    }
    return 0;
}
