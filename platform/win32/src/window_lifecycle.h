#pragma once

// Making, showing and destroying windows, shared by CreateWindowEx, the dialog manager and the
// controls: the messages each step sends and the screen record's entries for top-level windows.

#include <optional>
#include <string>

#include "win32/window_types.h"

namespace hvw::win32 {

struct WindowCreation {
    DWORD ex_style = 0;
    std::string class_name;
    std::string text;
    DWORD style = 0;
    RECT rect{};
    HWND parent = 0;  // the parent of a child, the owner of a top-level window
    HMENU menu = 0;   // a child's id
    HINSTANCE instance = 0;
    LPVOID param = nullptr;
    std::optional<RECT> dialog_units;
};

// 0 when the class is unknown or the window refused WM_NCCREATE or WM_CREATE.
HWND CreateWindowRecord(const WindowCreation& creation);
// Owned windows first, then WM_DESTROY, the children, WM_NCDESTROY; false for no window.
bool DestroyWindowRecord(HWND hwnd);
// The visibility before; showing a top-level window activates it and records it as shown.
bool ShowWindowRecord(HWND hwnd, bool show);
// Adds the window's current view to the screen record.
void RecordScreen(HWND hwnd, bool shown);

}  // namespace hvw::win32
