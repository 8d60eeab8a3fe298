#pragma once

// What the user saw: each window, dialog and message box as it was shown and as it went away,
// with its controls' texts and states as a person reads them, in reading order (top to bottom,
// left to right). Tests assert on it; hvwsim prints its text rendering.

#include <string>
#include <vector>

#include "sim/virtual_time.h"
#include "win32/window_types.h"

namespace hvw::win32 {

struct ControlView {
    std::string kind;  // "button", "check box", "edit", "list view", ...
    int id = 0;
    std::string reading;  // what a person reads off it
    bool enabled = true;
    bool focused = false;
};

struct WindowView {
    HWND handle = 0;
    std::string kind;  // "dialog", "window", "message box", "menu"
    std::string process;
    std::string title;
    std::vector<ControlView> controls;  // the visible ones, in reading order

    // The first visible control with this id; null when none.
    const ControlView* Control(int id) const;
};

enum class ScreenEvent { kShown, kClosed };

struct ScreenEntry {
    sim::Microseconds time = 0;
    ScreenEvent event = ScreenEvent::kShown;
    WindowView view;
};

class ScreenRecord {
  public:
    void Add(ScreenEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<ScreenEntry>& Entries() const { return entries_; }
    // The views of every entry shown, in order.
    std::vector<WindowView> Shown() const;

  private:
    std::vector<ScreenEntry> entries_;
};

// The text rendering: one block per entry, its time, kind, process and title, then one indented
// line per control.
std::string RenderScreen(const ScreenRecord& record);
std::string RenderView(const WindowView& view);

}  // namespace hvw::win32
