/*
 * Opens an adapter's device, sends it information requests and closes it, probing the platform
 * afresh in each exported call. On Windows 9x a single device name serves for every adapter, so
 * the open is followed by a bind to the adapter's name, and requests run overlapped on an event
 * made for the call. On the other platforms the device path carries the adapter's name and
 * requests are synchronous. AdapterOpens runs an open and a close as a trial.
 */
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "hvxwioc/hvxwioc.h"
#include "hvxwioc_control_codes.h"
#include "little_endian.h"
#include "mac_platform.h"
#include "ndis/device_control.h"
#include "scanners.h"
#include "win32/file_api.h"
#include "win32/handle_api.h"
#include "win32/last_error.h"
#include "win32/synch_api.h"

namespace hvxwioc {
namespace {

// The device path is built in 128 bytes: "\\.\" and at most 123 characters of name.
constexpr std::size_t kDevicePathBytes = 128;
constexpr char kDevicePrefix[] = "\\\\.\\";

// Empty when the path would not fit with its NUL: 4 prefix characters and 123 of name make 127 and
// pass, 124 do not. A null name becomes an empty one here because MacOpen builds the path before
// it tests the name.
std::optional<std::string> DevicePath(ULONG platform, LPCSTR name) {
    const std::string device = platform == kPlatform9x ? HVXWIOC_DEVICE_NAME : name ? name : "";
    if (device.size() + std::strlen(kDevicePrefix) >= kDevicePathBytes) {
        return std::nullopt;
    }
    return kDevicePrefix + device;
}

// Binds a virtual-device handle to the adapter by name.
bool Bind(HANDLE device, LPCSTR name) {
    // The name must not be null. Success of the request is not enough: the four bytes that come
    // back must also be non-zero.
    UCHAR bound[4] = {};
    DWORD returned = 0;
    return DeviceIoControl(device, IOCTL_MAC_OPEN_ADAPTER, const_cast<LPSTR>(name),
                           static_cast<DWORD>(std::strlen(name) + 1), bound, sizeof bound,
                           &returned, nullptr) &&
           LoadLe32(bound) != 0;
}

// The name differs between calls running at once: it carries the address of the call's own
// arguments (the low half of the host's address).
std::string EventNameFor(const void* arguments) {
    char name[40];
    std::snprintf(name, sizeof name, "MacIoctlEvent%X",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arguments)));
    return name;
}

// The per-call event of Windows 9x, closed when the call ends.
class CallEvent {
  public:
    // An auto-reset event, initially unsignalled. The handle stays 0 if creation fails, and the
    // destructor then closes nothing.
    explicit CallEvent(const void* arguments)
        : handle_(CreateEventA(nullptr, FALSE, FALSE, EventNameFor(arguments).c_str())) {}
    ~CallEvent() {
        if (handle_ != 0) {
            CloseHandle(handle_);
        }
    }
    // A copy would close the same handle a second time.
    CallEvent(const CallEvent&) = delete;
    CallEvent& operator=(const CallEvent&) = delete;

    HANDLE Handle() const { return handle_; }

  private:
    HANDLE handle_;
};

}  // namespace

bool AdapterOpens(const std::string& name) {
    UCHAR context = 0;
    const HANDLE adapter = MacOpen(name.c_str(), &context);
    if (adapter == INVALID_HANDLE_VALUE) {
        return false;
    }
    MacClose(name.c_str(), context, adapter);
    return true;
}

}  // namespace hvxwioc

HANDLE MacOpen(LPCSTR name, UCHAR* context) {
    if (context) {
        *context = 0;
    }
    const ULONG platform = hvxwioc::GetMacPlatform();
    const std::optional<std::string> path = hvxwioc::DevicePath(platform, name);
    if (platform == hvxwioc::kPlatformNone || !name || !path) {
        return INVALID_HANDLE_VALUE;
    }
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const bool on_9x = platform == hvxwioc::kPlatform9x;
    const HANDLE adapter =
        CreateFileA(path->c_str(), GENERIC_READ, 0, &inheritable, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | (on_9x ? FILE_FLAG_OVERLAPPED : 0), 0);
    if (adapter == INVALID_HANDLE_VALUE) {
        return INVALID_HANDLE_VALUE;
    }
    // Without the bind the handle belongs to no adapter, so it is closed and the open as a whole
    // fails.
    if (on_9x && !hvxwioc::Bind(adapter, name)) {
        CloseHandle(adapter);
        return INVALID_HANDLE_VALUE;
    }
    return adapter;
}

BOOLEAN MacIoctl(HANDLE adapter, ULONG oid, PVOID buffer, ULONG length, ULONG* returned) {
    ULONG own_counter = 0;
    ULONG* const counter = returned ? returned : &own_counter;
    *counter = 0;
    // Stands in for a missing or empty buffer, so the request always has four bytes of room for
    // its answer.
    UCHAR own_area[4] = {};
    if (!buffer || length == 0) {
        buffer = own_area;
        length = sizeof own_area;
    }
    std::optional<hvxwioc::CallEvent> event;
    OVERLAPPED overlapped{};
    const bool on_9x = hvxwioc::GetMacPlatform() == hvxwioc::kPlatform9x;
    if (on_9x) {
        event.emplace(&adapter);
        overlapped.hEvent = event->Handle();
    }
    if (adapter == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    UCHAR oid_bytes[4];
    StoreLe32(oid_bytes, oid);
    BOOL done = DeviceIoControl(adapter, IOCTL_NDIS_QUERY_GLOBAL_STATS, oid_bytes, sizeof oid_bytes,
                                buffer, length, counter, on_9x ? &overlapped : nullptr);
    // Blocks until the request ends, because the device may still use the overlapped block, the
    // buffer and the event, two of which can live on this stack frame.
    if (!done && on_9x && GetLastError() == static_cast<DWORD>(ERROR_IO_PENDING)) {
        done = GetOverlappedResult(adapter, &overlapped, counter, TRUE);
    }
    if (!done) {
        *counter = 0;
        return FALSE;
    }
    // A caller that passed no count pointer cannot learn that data came back, so it gets FALSE if,
    // say, 4 bytes were returned and TRUE if none were.
    return returned != nullptr || *counter == 0;
}

ULONG MacClose(LPCSTR /*name*/, UCHAR /*context*/, HANDLE adapter) {
    const ULONG platform = hvxwioc::GetMacPlatform();
    if (platform == hvxwioc::kPlatformNone || adapter == INVALID_HANDLE_VALUE) {
        return platform;
    }
    // The adapter is released through the handle, so this has to precede CloseHandle. Its result
    // is ignored and the handle is closed either way.
    if (platform == hvxwioc::kPlatform9x) {
        DWORD returned = 0;
        DeviceIoControl(adapter, IOCTL_MAC_CLOSE_ADAPTER, nullptr, 0, nullptr, 0, &returned,
                        nullptr);
    }
    return static_cast<ULONG>(CloseHandle(adapter));
}
