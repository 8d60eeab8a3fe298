// The HVXWIOC virtual device's adapter list is another component's reply: whatever bytes it
// holds and however many it claims returned, the library lists only whole texts within them,
// its list ends and adds up to its size, and the find functions stay inside their buffers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "hvxwioc/hvxwioc.h"
#include "hvxwioc/module.h"
#include "hvxwioc_control_codes.h"
#include "little_endian.h"
#include "ndis/object_namespace.h"
#include "sim/scheduler.h"
#include "win32/calling_thread.h"
#include "win32/module_api.h"
#include "win32/registry.h"
#include "win32/user_side.h"

namespace {

// The first two input bytes are the count of bytes the device claims; the rest is its reply.
class ReplyingVxd : public hvw::ndis::DeviceObject {
  public:
    ReplyingVxd(const std::uint8_t* data, std::size_t size)
        : claimed_(size >= 2 ? LoadLe16(data) : 0),
          reply_(data + std::min<std::size_t>(size, 2), data + size) {}

    NTSTATUS Create(hvw::ndis::FileId) override { return hvw::ndis::STATUS_SUCCESS; }
    void Close(hvw::ndis::FileId) override {}
    NTSTATUS DeviceControl(hvw::ndis::FileId, ULONG code, const void*, ULONG, void* output,
                           ULONG output_length, ULONG* returned,
                           hvw::ndis::ControlCompletion) override {
        if (code != IOCTL_MAC_ENUM_ADAPTERS) {
            return hvw::ndis::STATUS_INVALID_DEVICE_REQUEST;
        }
        if (!reply_.empty()) {
            std::memcpy(output, reply_.data(), std::min<std::size_t>(reply_.size(), output_length));
        }
        *returned = std::min<ULONG>(claimed_, output_length);
        return hvw::ndis::STATUS_SUCCESS;
    }

  private:
    ULONG claimed_;
    std::vector<std::uint8_t> reply_;
};

void CheckList(LPSTR list, ULONG count, ULONG size, ULONG texts_per_adapter) {
    if ((list == nullptr) != (count == 0) || (list == nullptr && size != 0)) {
        std::abort();
    }
    ULONG texts = 0;
    for (ULONG offset = 0; offset < size; ++texts) {
        offset += static_cast<ULONG>(strnlen(list + offset, size - offset)) + 1;
        if (offset > size) {
            std::abort();  // a text without its NUL
        }
    }
    if (list && (texts != texts_per_adapter * count + 1 || list[size - 2] != '\0' ||
                 list[size - 1] != '\0')) {
        std::abort();
    }
}

// A buffer of 256 bytes with a guard behind it that no copy may touch.
struct GuardedBuffer {
    char bytes[256 + 16];
    GuardedBuffer() {
        std::memset(bytes, 0x7E, sizeof bytes);
        bytes[0] = '\0';
    }
    bool Intact() const {
        return std::all_of(bytes + 256, bytes + sizeof bytes, [](char c) { return c == 0x7E; });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hvw::sim::Scheduler clock;
    hvw::win32::Registry registry;
    hvw::ndis::ObjectNamespace devices;
    ReplyingVxd device(data, size);
    devices.CreateDevice("\\Device\\HVXWIOC", device);
    devices.CreateSymbolicLink("\\DosDevices\\HVXWIOC", "\\Device\\HVXWIOC");
    {
        hvw::win32::UserSide user(clock, registry, hvw::win32::WindowsVersion::kWindows98);
        user.SetDevices(devices);
        user.AddModule(hvxwioc::Module());
        const hvw::win32::OwnerScope scope(user);
        LoadLibraryA("HVXWIOC.DLL");
        for (const bool extended : {false, true}) {
            ULONG count = 0;
            ULONG list_size = 0;
            LPSTR list =
                extended ? MacGetNamesEx(&count, &list_size, 1) : MacGetNames(&count, &list_size);
            CheckList(list, count, list_size, extended ? 3 : 2);
            MacFreeNames(list);
        }
        GuardedBuffer text, name, description, path;
        MacFindFirstMatch(text.bytes);
        MacFindFirstMatchEx(name.bytes, description.bytes, path.bytes, 0);
        if (!text.Intact() || !name.Intact() || !description.Intact() || !path.Intact()) {
            std::abort();
        }
    }
    return 0;
}
