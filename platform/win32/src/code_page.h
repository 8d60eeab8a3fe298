#pragma once

// The machine's ANSI code page, Windows-1252. Every byte has a character (the five bytes the code
// page leaves open stand for the control characters of the same number, as Windows maps them), so
// text converts from bytes and back without loss.

#include <optional>

#include "win32/types.h"

namespace hvw::win32 {

char32_t FromCodePage(BYTE byte);
std::optional<BYTE> ToCodePage(char32_t character);

}  // namespace hvw::win32
