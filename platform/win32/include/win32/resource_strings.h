#pragma once

// A string table: texts by 16-bit id in the machine's code page, as LoadString finds them.

#include <string>
#include <vector>

#include "win32/types.h"

namespace hvw::win32 {

struct StringEntry {
    WORD id = 0;
    std::string text;
};

using StringTable = std::vector<StringEntry>;

}  // namespace hvw::win32
