#pragma once

// The characters of a .reg file, from whichever encoding it was written in.

#include <optional>
#include <span>
#include <string>

#include "win32/types.h"

namespace hvw::win32 {

struct RegTextError {
    std::size_t line;
    std::string reason;
};

struct DecodedRegText {
    std::u32string text;
    std::optional<RegTextError> error;
};

// A byte-order mark picks UTF-16LE or UTF-8; without one a "REGEDIT4" file is in the machine's
// code page and any other file is UTF-8.
DecodedRegText DecodeRegText(std::span<const BYTE> bytes);

}  // namespace hvw::win32
