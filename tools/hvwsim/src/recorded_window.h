#pragma once

// A window from the screen record as a dialog picture draws it: its styles, caption, client
// area and menu bar, and each recorded control with its place in dialog units and its state.
// A message box is laid out afresh from its caption, text, icon and buttons (message_box_layout.h).

#include "shown_dialog.h"
#include "win32/screen_record.h"

namespace hvw::hvwsim {

// Whether the record's entry is a window a picture can show: a dialog, a window or a message
// box (menus and tool tips are not).
bool IsPicturedWindow(const win32::WindowView& view);

ShownDialog ShownDialogFromView(const win32::WindowView& view);

}  // namespace hvw::hvwsim
