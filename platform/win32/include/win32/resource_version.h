#pragma once

// A module's version resource: the fixed part (file and product version as four 16-bit
// numbers, the file type) and the string block of one language and code page.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "win32/types.h"

inline constexpr DWORD VFT_APP = 0x00000001;
inline constexpr DWORD VFT_DLL = 0x00000002;

namespace hvw::win32 {

struct VersionInfo {
    std::array<WORD, 4> file_version{};
    std::array<WORD, 4> product_version{};
    DWORD file_type = VFT_APP;
    WORD language = 0x0409;
    WORD code_page = 1252;
    std::vector<std::pair<std::string, std::string>> strings;
};

}  // namespace hvw::win32
