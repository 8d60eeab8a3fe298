#pragma once

// What a message box's style (MB_...) shows: its buttons in order and the one Enter presses.

#include <vector>

#include "win32/types.h"

namespace hvw::win32 {

// Empty for a button set Windows does not know.
std::vector<int> MessageBoxButtons(UINT type);
// The first button when the style names one past the last.
int DefaultButton(UINT type, const std::vector<int>& buttons);

}  // namespace hvw::win32
