#pragma once

// The first rich edit control, class "RICHEDIT", which a program has once it loads RICHED32.DLL:
// text whose characters each have a colour. Tests read what it shows as runs of one colour.

#include <string>
#include <vector>

#include "win32/desktop.h"
#include "win32/module_table.h"
#include "win32/window_types.h"

namespace hvw::win32 {

// RICHED32.DLL, on every machine: a process that loads it has the class "RICHEDIT".
ModuleDefinition RichEditModule();
// What loading the module does for a process.
void RegisterRichEditClass(Desktop& desktop, DWORD process_id);

struct ColourRun {
    std::string text;
    COLORREF colour = 0;
    bool automatic = true;  // the window text colour, not one given explicitly
    friend bool operator==(const ColourRun&, const ColourRun&) = default;
};

// The control's text cut where the colour changes; empty for a window that is no rich edit.
std::vector<ColourRun> RichEditRuns(const Desktop& desktop, HWND hwnd);

}  // namespace hvw::win32
