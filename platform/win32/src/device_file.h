#pragma once

// A file open on a device of the kernel's object namespace, as a process's handle names it. Its
// control requests run on copies of the caller's buffers, so a device that pends one never
// writes into memory whose owner has stopped waiting; the caller copies the answer back. The
// file is signalled once a request of it has been answered, as the system signals a file object.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ndis/object_namespace.h"
#include "win32/kernel_object.h"
#include "win32/waitable.h"

namespace hvw::win32 {

struct DeviceAnswer {
    DWORD status = 0;
    ULONG returned = 0;
    std::vector<UCHAR> output;  // the whole output buffer as the device left it
};

class DeviceFile final : public KernelObject, public Waitable {
  public:
    using Later = std::function<void(const DeviceAnswer& answer)>;

    DeviceFile(ndis::ObjectNamespace& devices, ndis::FileId file, bool overlapped)
        : devices_(devices), file_(file), overlapped_(overlapped) {}
    // Closes the file; answers still to come for it are dropped.
    ~DeviceFile() override;

    // Opened with FILE_FLAG_OVERLAPPED.
    bool Overlapped() const { return overlapped_; }

    // The device's answer, or none when it pended the request: `later` then hears the answer
    // once, unless the file closes first. Null buffers reach the device as null.
    std::optional<DeviceAnswer> Control(ULONG code, const void* input, ULONG input_length,
                                        const void* output, ULONG output_length, Later later);

    bool IsSignalledFor(const Thread&) const override { return signalled_; }
    Waitable* AsWaitable() override { return this; }

  private:
    struct Request {
        std::vector<UCHAR> input;
        std::vector<UCHAR> output;
        Later later;
        bool dropped = false;
    };

    void Complete(const std::shared_ptr<Request>& request, DeviceAnswer answer);

    ndis::ObjectNamespace& devices_;
    ndis::FileId file_;
    bool overlapped_;
    bool signalled_ = false;
    std::vector<std::shared_ptr<Request>> pending_;
};

}  // namespace hvw::win32
