#pragma once

// A message box laid out as Windows lays one out: the icon at the top left, the text beside it
// broken into lines of at most 400 pixels, and the buttons side by side, centred under both;
// the box as wide as its widest part or its caption, in the 8-point font.

#include <optional>
#include <string>
#include <vector>

#include "shown_dialog.h"

namespace hvw::hvwsim {

struct MessageBoxButton {
    int id = 0;
    std::string text;
    bool is_default = false;
};

struct MessageBoxFace {
    std::string caption;
    std::string text;
    std::optional<win32::Picture> icon;
    std::vector<MessageBoxButton> buttons;
};

ShownDialog LayOutMessageBox(const MessageBoxFace& face);

}  // namespace hvw::hvwsim
