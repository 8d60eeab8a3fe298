/*
 * Passes control requests to a device and delivers the answers, at once or later. A request stays
 * in pending_ until it is answered; the callback shares its ownership, so its buffers can outlive
 * even the file.
 */
#include "device_file.h"

#include <algorithm>

namespace hvw::win32 {
namespace {

std::vector<UCHAR> CopyOf(const void* buffer, ULONG length) {
    const auto* bytes = static_cast<const UCHAR*>(buffer);
    return buffer ? std::vector<UCHAR>(bytes, bytes + length) : std::vector<UCHAR>();
}

}  // namespace

DeviceFile::~DeviceFile() {
    // The callbacks hold a pointer to this file; the mark keeps them from using it once it is
    // gone.
    for (const auto& request : pending_) {
        request->dropped = true;
    }
    devices_.Close(file_);
}

std::optional<DeviceAnswer> DeviceFile::Control(ULONG code, const void* input, ULONG input_length,
                                                const void* output, ULONG output_length,
                                                Later later) {
    auto request = std::make_shared<Request>();
    request->input = CopyOf(input, input_length);
    request->output = CopyOf(output, output_length);
    request->later = std::move(later);
    // A new request clears the signal even while older ones are still pending.
    signalled_ = false;
    pending_.push_back(request);
    ULONG returned = 0;
    const NTSTATUS status = devices_.DeviceControl(
        file_, code, input ? request->input.data() : nullptr, input_length,
        output ? request->output.data() : nullptr, output_length, &returned,
        [this, request](NTSTATUS later_status, ULONG later_returned) {
            if (!request->dropped) {
                Complete(request, {later_status, later_returned, request->output});
            }
        });
    if (status == ndis::STATUS_PENDING) {
        return std::nullopt;
    }
    // Answered on the spot: the caller gets the answer as the return value and later is not
    // called.
    std::erase(pending_, request);
    signalled_ = true;
    WakeWaiters();
    return DeviceAnswer{status, returned, std::move(request->output)};
}

void DeviceFile::Complete(const std::shared_ptr<Request>& request, DeviceAnswer answer) {
    std::erase(pending_, request);
    signalled_ = true;
    WakeWaiters();
    request->later(answer);
}

}  // namespace hvw::win32
