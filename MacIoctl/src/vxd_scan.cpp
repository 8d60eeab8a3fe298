#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hvxwioc_control_codes.h"
#include "scanners.h"
#include "win32/file_api.h"
#include "win32/handle_api.h"

namespace hvxwioc {
namespace {

constexpr DWORD kReplyBytes = 2048;
constexpr char kClassNet[] = "System\\CurrentControlSet\\Services\\Class\\Net\\";
constexpr std::size_t kNameInPath = 4;

// The text at `offset` when its NUL lies within the bytes returned; the offset moves past it.
std::optional<std::string_view> WholeText(const std::vector<char>& reply, DWORD returned,
                                          std::size_t* offset) {
    if (*offset >= returned) {
        return std::nullopt;
    }
    const char* start = reply.data() + *offset;
    const std::size_t length = strnlen(start, returned - *offset);
    if (*offset + length == returned) {
        return std::nullopt;  // cut off by the end of the reply
    }
    *offset += length + 1;
    return std::string_view(start, length);
}

// Pairs of texts up to the empty one; nothing past the bytes the device returned is read, and a
// pair cut short by them is not listed.
void ListPairs(NameList& list, const std::vector<char>& reply, DWORD returned) {
    std::size_t offset = 0;
    for (;;) {
        const std::optional<std::string_view> name = WholeText(reply, returned, &offset);
        if (!name || name->empty()) {
            return;
        }
        const std::optional<std::string_view> description = WholeText(reply, returned, &offset);
        if (!description) {
            return;
        }
        const std::string path = kClassNet + std::string(name->substr(0, kNameInPath));
        if (!list.AppendAdapter(*name, *description, path)) {
            return;
        }
    }
}

}  // namespace

void ScanVxd(NameList& list) {
    std::vector<char> reply(kReplyBytes, 0);
    const std::string device = std::string("\\\\.\\") + HVXWIOC_DEVICE_NAME;
    const HANDLE handle =
        CreateFileA(device.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_FLAG_DELETE_ON_CLOSE, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD returned = 0;
    if (DeviceIoControl(handle, IOCTL_MAC_ENUM_ADAPTERS, nullptr, 0, reply.data(), kReplyBytes,
                        &returned, nullptr) &&
        returned > 1) {
        ListPairs(list, reply, std::min(returned, kReplyBytes));
    }
    CloseHandle(handle);
}

}  // namespace hvxwioc
