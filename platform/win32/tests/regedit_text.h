#pragma once

// .reg files in the form regedit writes them (UTF-16LE with a byte-order mark, CRLF line ends),
// made and read with the C library's iconv, so that the UTF-16 side of the tests is not ours.

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace hvw::win32::testing {

inline std::vector<BYTE> Convert(std::string_view text, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    std::string in(text);
    std::vector<char> out(text.size() * 4 + 16);
    char* in_ptr = in.data();
    char* out_ptr = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    EXPECT_NE(iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<size_t>(-1));
    iconv_close(converter);
    return {out.data(), out_ptr};
}

inline std::string WithCrLf(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

inline std::vector<BYTE> AsRegeditWritesIt(std::string_view utf8) {
    std::vector<BYTE> bytes{0xFF, 0xFE};
    const std::vector<BYTE> body = Convert(WithCrLf(utf8), "UTF-8", "UTF-16LE");
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The UTF-8 text of an export, CRLF kept.
inline std::string FromExport(const std::vector<BYTE>& bytes) {
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    const std::vector<BYTE> utf8 =
        Convert(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 2, bytes.size() - 2),
                "UTF-16LE", "UTF-8");
    return {utf8.begin(), utf8.end()};
}

}  // namespace hvw::win32::testing
