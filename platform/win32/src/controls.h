#pragma once

// The window procedures of the system's control classes and their registration on a desktop.

#include "win32/desktop.h"
#include "win32/window_types.h"

namespace hvw::win32 {

LRESULT ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolTipProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The standard and common controls and the dialog class; every desktop has them.
void RegisterSystemClasses(Desktop& desktop);

// Geometry a click lands on: rows of lists, the dropped list of a combo box, tabs.
inline constexpr int kListRowHeight = 16;
inline constexpr int kListViewHeaderHeight = 20;
inline constexpr int kComboFieldHeight = 20;
inline constexpr int kTabWidth = 64;

}  // namespace hvw::win32
