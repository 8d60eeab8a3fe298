#pragma once

// A window as a person reads it at this moment: its kind, title and visible controls in reading
// order, each with its text and state.

#include "win32/desktop.h"
#include "win32/screen_record.h"

namespace hvw::win32 {

WindowView DescribeWindow(const Desktop& desktop, HWND hwnd);

}  // namespace hvw::win32
