/*
 * Wraps the registry calls the scans share, turning failures into an empty optional or a false
 * result so that callers can skip an entry without handling error codes.
 */
#include "registry_reads.h"

#include <cstring>
#include <vector>

namespace hvxwioc {
namespace {

constexpr DWORD kSubkeyNameRoom = 16;
constexpr char kMarker[] = "HVXWIOC";

}  // namespace

// key_ is declared before open_, so its default of 0 is set first and the open call then fills it;
// swapping the two members would wipe the handle.
ReadKey::ReadKey(HKEY parent, const std::string& path)
    : open_(RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key_) == ERROR_SUCCESS) {}

ReadKey::~ReadKey() {
    if (open_) {
        RegCloseKey(key_);
    }
}

std::optional<std::string> SubkeyName(HKEY key, DWORD index) {
    char name[kSubkeyNameRoom] = {};
    if (RegEnumKeyA(key, index, name, kSubkeyNameRoom) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(name, strnlen(name, kSubkeyNameRoom));
}

bool IsInstanceName(const std::string& name) {
    return !name.empty() && name[0] >= '0' && name[0] <= '9';
}

bool HasMarker(HKEY key) {
    DWORD type = 0;
    DWORD bytes = 0;
    // With no data buffer the query answers only whether the value exists.
    return RegQueryValueExA(key, kMarker, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS;
}

std::optional<std::string> ReadText(HKEY key, const char* value, std::size_t room) {
    std::vector<BYTE> buffer(room, 0);
    DWORD type = 0;
    auto bytes = static_cast<DWORD>(room);
    if (room == 0 ||
        RegQueryValueExA(key, value, nullptr, &type, buffer.data(), &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(buffer.data());
    // The query has set bytes to the stored size, so a 5-byte value without a NUL gives 5
    // characters, while 256 bytes without one fill the default room and are refused.
    const std::size_t length = strnlen(text, std::min<std::size_t>(bytes, room));
    if (length == room) {
        return std::nullopt;  // no room left for the NUL
    }
    return std::string(text, length);
}

}  // namespace hvxwioc
