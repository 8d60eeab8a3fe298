/*
 * Turns a user program's statistics request into a query that waits its turn among the adapter's
 * requests. The miniport works on a copy of the caller's output buffer, and a ControlAnswer
 * carries the outcome back whether the query finishes at once or later.
 */
#include "adapter_device.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host_internal.h"
#include "ndis/control_answer.h"
#include "ndis/device_control.h"

namespace hvw::ndis {

NTSTATUS AdapterDevice::Create(FileId) {
    return STATUS_SUCCESS;
}

void AdapterDevice::Close(FileId) {}

NTSTATUS AdapterDevice::DeviceControl(FileId, ULONG code, const void* input, ULONG input_length,
                                      void* output, ULONG output_length, ULONG* returned,
                                      ControlCompletion complete) {
    *returned = 0;
    if (code != IOCTL_NDIS_QUERY_GLOBAL_STATS) {
        return STATUS_INVALID_DEVICE_REQUEST;
    }
    if (!input || input_length < sizeof(ULONG) || (!output && output_length != 0)) {
        return STATUS_INVALID_PARAMETER;
    }
    // The OID is put together low byte first, so the input needs no alignment: 01 01 02 00 gives
    // 0x00020101.
    const auto* oid_bytes = static_cast<const UCHAR*>(input);
    const ULONG oid = static_cast<ULONG>(oid_bytes[0] | oid_bytes[1] << 8 | oid_bytes[2] << 16 |
                                         oid_bytes[3] << 24);
    auto* out = static_cast<UCHAR*>(output);
    std::vector<UCHAR> contents(out, out + output_length);
    ControlAnswer answer(std::move(complete));
    host_.Binding(adapter_)->DeviceQuery(
        oid, std::move(contents),
        [out, sink = answer.Sink()](NDIS_STATUS status, ULONG written,
                                    std::span<const UCHAR> buffer) {
            // The buffer goes back even after a failed query, though the count is then 0. This may
            // run after DeviceControl has returned, so `out` must stay valid until the answer.
            std::copy(buffer.begin(), buffer.end(), out);
            const bool done = status == NDIS_STATUS_SUCCESS;
            sink(DeviceStatusOf(status), done ? written : 0);
        });
    return answer.Return(returned);
}

}  // namespace hvw::ndis
