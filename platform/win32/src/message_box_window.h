#pragma once

// The window a message box is on the screen: a dialog of the system's with its icon, text and
// buttons, shown modally over its owner, which it disables while it is up.

#include <string>
#include <vector>

#include "win32/window_types.h"

namespace hvw::win32 {

struct MessageBoxWindow {
    HWND box = 0;
    HWND owner = 0;  // the top-level window disabled while the box is up; 0 for none
    HWND focus = 0;  // where the keyboard was before the box took it, given back at its close
};

MessageBoxWindow OpenMessageBoxWindow(HWND owner, const std::string& caption,
                                      const std::string& text, UINT icon,
                                      const std::vector<int>& buttons, int default_button);
// The user pressed `answer`: the box closes and its owner is enabled again.
void CloseMessageBoxWindow(const MessageBoxWindow& window, int answer);

}  // namespace hvw::win32
