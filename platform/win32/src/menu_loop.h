#pragma once

// The system's own menu loop: a menu shown on the screen until the user chooses from it.

#include "win32/window.h"

namespace hvw::win32 {

// Records the menu as shown, waits for the user's choice and answers the command chosen, or 0
// when the user dismissed the menu or chose an item that is grayed or not in it.
UINT RunMenu(HWND owner, HMENU menu);

// The menu bar of a window, opened by the user: WM_INITMENU, the popup holding the chosen
// command gets WM_INITMENUPOPUP, then the command comes as WM_COMMAND.
void RunMenuBar(HWND hwnd);

// A window's system menu as its styles give it.
HMENU MakeSystemMenu(const Window& window);

}  // namespace hvw::win32
