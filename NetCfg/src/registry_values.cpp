/*
 * Reads and writes typed registry values on top of ReadValue and WriteValue, turning their status
 * into a BOOL through Succeeded. Text is written with its terminator, but stored text may lack
 * one, so the readers keep room to add it.
 */
#include "hvxwcfg/registry_values.h"

#include <array>
#include <cstring>
#include <vector>

#include "hvxwcfg/registry_keys.h"
#include "value_key.h"

namespace hvxwcfg {
namespace {

const BYTE* Bytes(LPCSTR text) {
    return reinterpret_cast<const BYTE*>(text);
}

BYTE* Bytes(LPSTR text) {
    return reinterpret_cast<BYTE*>(text);
}

}  // namespace

BOOL WriteRegString(HKEY key, LPCSTR sub_key, LPCSTR name, LPCSTR text) {
    const auto size = static_cast<DWORD>(std::strlen(text) + 1);
    return Succeeded(WriteValue(key, sub_key, name, REG_SZ, Bytes(text), size));
}

// The capacity leaves out the terminator: the buffer must have one byte more, since a value that
// fills it puts the zero at buffer[capacity].
BOOL ReadRegStringEx(HKEY key, LPCSTR sub_key, LPCSTR name, LPSTR buffer, DWORD capacity) {
    DWORD size = capacity;
    if (!Succeeded(ReadValue(key, sub_key, name, Bytes(buffer), &size))) {
        return FALSE;
    }
    buffer[size] = '\0';
    return TRUE;
}

BOOL ReadRegString(HKEY key, LPCSTR sub_key, LPCSTR name, LPSTR buffer) {
    return ReadRegStringEx(key, sub_key, name, buffer, kRegTextBufferSize - 1);
}

// Counts both closing zeros. For "a", "bc" the length goes 0, 2, 5 and the result is 6. An empty
// list must still have two zero bytes, as the second is read.
DWORD MultiStringLength(LPCSTR list) {
    DWORD length = 0;
    do {
        const std::size_t text = std::strlen(list + length);
        length += static_cast<DWORD>(text + 1);
    } while (list[length] != '\0');
    return length + 1;
}

BOOL WriteRegMultiString(HKEY key, LPCSTR sub_key, LPCSTR name, LPCSTR list) {
    return Succeeded(
        WriteValue(key, sub_key, name, REG_MULTI_SZ, Bytes(list), MultiStringLength(list)));
}

BOOL ReadRegMultiString(HKEY key, LPCSTR sub_key, LPCSTR name, LPSTR buffer) {
    // Read into a zeroed local array first, so the caller's buffer is untouched on failure.
    std::array<CHAR, kRegTextBufferSize> list{};
    DWORD size = kRegTextBufferSize - 1;
    if (!Succeeded(ReadValue(key, sub_key, name, Bytes(list.data()), &size))) {
        return FALSE;
    }
    const bool last_text_ended = size == 0 || list[size - 1] == '\0';
    if (!last_text_ended && size + 2 > kRegTextBufferSize) {
        return Succeeded(ERROR_MORE_DATA);
    }
    // Adds what the stored data lacks: five bytes ending in a zero are copied as six, and four
    // bytes whose last text is open also as six.
    const DWORD ended = size + (last_text_ended ? 1 : 2);
    std::memcpy(buffer, list.data(), ended);  // the array's zeros end the list
    return TRUE;
}

BOOL WriteRegDword(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value) {
    // Lowest byte first, the order of REG_DWORD, whatever the machine's own order.
    const std::array<BYTE, 4> bytes{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                                    static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    return Succeeded(WriteValue(key, sub_key, name, REG_DWORD, bytes.data(), bytes.size()));
}

BOOL ReadRegDword(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value) {
    // A stored value shorter than four bytes leaves the upper bytes zero.
    std::array<BYTE, 4> bytes{};
    DWORD size = bytes.size();
    if (!Succeeded(ReadValue(key, sub_key, name, bytes.data(), &size))) {
        return FALSE;
    }
    *value = DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
    return TRUE;
}

BOOL WriteRegBinary(HKEY key, LPCSTR sub_key, LPCSTR name, const BYTE* data, DWORD size) {
    if (size == 0 || size > kMaxRegBinarySize) {
        return Succeeded(ERROR_INVALID_PARAMETER);
    }
    return Succeeded(WriteValue(key, sub_key, name, REG_BINARY, data, size));
}

// The size goes in as the buffer's capacity and comes back as the length read.
BOOL ReadRegBinary(HKEY key, LPCSTR sub_key, LPCSTR name, BYTE* buffer, DWORD* size) {
    return Succeeded(ReadValue(key, sub_key, name, buffer, size));
}

}  // namespace hvxwcfg
