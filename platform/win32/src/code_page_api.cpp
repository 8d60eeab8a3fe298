/*
 * Converts text between the machine's ANSI code page and UTF-16 for the two Win32 conversion
 * calls. Both check their arguments, work out the length, answer just that length when the output
 * size is 0, and otherwise write all of the text or fail with 0 and a last error. The flags are
 * ignored.
 */
#include "win32/code_page_api.h"

#include <cstring>
#include <string>

#include "code_page.h"
#include "win32/last_error.h"
#include "win32/registry.h"

namespace hvw::win32 {
namespace {

bool IsMachineCodePage(UINT code_page) {
    return code_page == CP_ACP || code_page == CP_THREAD_ACP || code_page == 1252;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

std::size_t WideLength(LPCWSTR text) {
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

// A surrogate pair is one character, and the code page has none of those.
std::string ToCodePageText(LPCWSTR text, std::size_t length, CHAR default_char,
                           bool& used_default) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        // Steps over the high half, so the pair yields one default character instead of two.
        if (IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
            ++i;
        }
        const auto byte = ToCodePage(text[i]);
        // Stays set once a character had no byte, whatever follows.
        used_default = used_default || !byte;
        bytes.push_back(byte ? static_cast<CHAR>(*byte) : default_char);
    }
    return bytes;
}

INT Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace
}  // namespace hvw::win32

using hvw::win32::Fail;

INT MultiByteToWideChar(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr, INT cbMultiByte,
                        LPWSTR lpWideCharStr, INT cchWideChar) {
    if (!hvw::win32::IsMachineCodePage(CodePage) || !lpMultiByteStr || cbMultiByte == 0 ||
        cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // A length of -1 means zero-terminated, and the terminator is converted and counted: "abc"
    // gives 4. With an explicit length of 3 the result is 3 and no terminator is added.
    const std::size_t length =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    if (cchWideChar == 0) {
        return static_cast<INT>(length);
    }
    // Checked before the first write, so a buffer that is too small is left untouched.
    if (length > static_cast<std::size_t>(cchWideChar)) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    for (std::size_t i = 0; i < length; ++i) {
        lpWideCharStr[i] =
            static_cast<WCHAR>(hvw::win32::FromCodePage(static_cast<BYTE>(lpMultiByteStr[i])));
    }
    return static_cast<INT>(length);
}

INT WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, LPCWSTR lpWideCharStr, INT cchWideChar,
                        LPSTR lpMultiByteStr, INT cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
    if (!hvw::win32::IsMachineCodePage(CodePage) || !lpWideCharStr || cchWideChar == 0 ||
        cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::size_t length = cchWideChar == -1 ? hvw::win32::WideLength(lpWideCharStr) + 1
                                                 : static_cast<std::size_t>(cchWideChar);
    bool used_default = false;
    // Converted even when only the size is wanted, because surrogate pairs make the byte count
    // smaller than the unit count: "A", a pair and the terminator are 4 units but 3 bytes.
    const std::string bytes = hvw::win32::ToCodePageText(
        lpWideCharStr, length, lpDefaultChar ? *lpDefaultChar : '?', used_default);
    if (cbMultiByte != 0) {
        if (bytes.size() > static_cast<std::size_t>(cbMultiByte)) {
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        }
        std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
    }
    // Reached on success only, a size query included; after a failure the caller's flag is
    // unchanged.
    if (lpUsedDefaultChar) {
        *lpUsedDefaultChar = used_default ? TRUE : FALSE;
    }
    return static_cast<INT>(bytes.size());
}
