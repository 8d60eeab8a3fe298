#pragma once

// What the dialog manager keeps for a dialog window: its default button, whether it has ended
// and with what result, the base units its template was laid out in.

#include "win32/window.h"

namespace hvw::win32 {

class DialogState final : public ControlState {
  public:
    int default_id = 0;  // 0: the first default push button's, else IDOK
    bool ended = false;
    LONG_PTR result = 0;
    int base_x = 8;  // dialog base units in pixels
    int base_y = 16;
    HWND saved_focus = 0;
};

// The dialog's state; null for a window that is no dialog.
DialogState* DialogOf(HWND hwnd);

}  // namespace hvw::win32
