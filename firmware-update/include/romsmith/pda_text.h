#pragma once

// .pda text files: production data records a person writes to be merged into a card's area.

#include <cstdio>
#include <span>
#include <string>

#include "romsmith/pda_list.h"
#include "win32/types.h"

namespace romsmith {

using PdaWords = std::span<WORD, CPdaList::kMaxWords>;

// Reads a .pda text file: hexadecimal numbers (optionally written 0x...) separated by blanks or
// commas, ";" or "#" comments. The number of words when they end exactly where a record ends,
// else 0 (the file is refused).
int ReadPdaText(PdaWords words, const std::string& path);
int ReadPdaText(PdaWords words, std::FILE* file);

}  // namespace romsmith
