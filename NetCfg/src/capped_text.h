#pragma once

// Texts that the applet takes from the registry at most 127 characters long.

#include <string>

#include "hvxwcfg/config_values.h"
#include "win32/types.h"

namespace hvxwcfg {

// HKEY_LOCAL_MACHINE\`key`, value `name`, cut to kMaxReadTextLength characters; false (and
// `text` as it was) when the value cannot be read.
bool ReadCappedText(LPCSTR key, LPCSTR name, std::string& text);

}  // namespace hvxwcfg
