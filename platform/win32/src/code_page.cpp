/*
 * Converts one character at a time between code page bytes and Unicode, with one table indexed by
 * byte one way and searched the other.
 */
#include "code_page.h"

#include <array>

namespace hvw::win32 {
namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t FromCodePage(BYTE byte) {
    return (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : char32_t{byte};
}

std::optional<BYTE> ToCodePage(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character < 0x100)) {
        return static_cast<BYTE>(character);
    }
    // The index undoes FromCodePage's subtraction: U+0160 sits at index 10 and gives 0x8A.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character) {
            return static_cast<BYTE>(0x80 + i);
        }
    }
    // Reached even by U+0080, which is not in the table because byte 0x80 stands for U+20AC.
    return std::nullopt;
}

}  // namespace hvw::win32
