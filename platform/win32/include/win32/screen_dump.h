#pragma once

// Everything a person at the machine saw, in the order it came up: each window, dialog and menu
// shown with its controls' texts and states, each message box with its buttons and the answer it
// got, each file dialog with its folder, types and the file chosen, and each change of the tray
// icons. Each block starts with its virtual time; the same run gives the same text.

#include <string>

namespace hvw::win32 {

class ShellSide;
class UserSide;

std::string RenderScreens(const UserSide& user, const ShellSide& shell);

}  // namespace hvw::win32
