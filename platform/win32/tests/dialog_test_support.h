#pragma once

// A dialog procedure that hands every message to a test's function, and the notices a dialog
// heard from its controls.

#include <functional>
#include <utility>
#include <vector>

#include "win32/dialog_api.h"

namespace hvw::win32::testing {

struct DialogScript {
    std::function<LONG_PTR(HWND, UINT, WPARAM, LPARAM)> on;
    std::vector<std::pair<int, UINT>> notices;  // (control id, notice code) in arrival order
};

// Passed as the dialog's init parameter: the script to run.
LONG_PTR ScriptedDialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace hvw::win32::testing
