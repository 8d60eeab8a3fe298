#pragma once

// What the user saw: each window, dialog and message box as it was shown and as it went away,
// with its controls' texts and states as a person reads them, in reading order (top to bottom,
// left to right). Tests assert on it; hvwsim prints its text rendering.

#include <optional>
#include <string>
#include <vector>

#include "sim/virtual_time.h"
#include "win32/resource_picture.h"
#include "win32/window_types.h"

namespace hvw::win32 {

struct ColumnView {
    std::string title;
    int width = 0;  // pixels
};

struct ControlView {
    std::string kind;  // "button", "check box", "edit", "list view", ...
    int id = 0;
    std::string reading;  // what a person reads off it
    bool enabled = true;
    bool focused = false;

    // What a picture of it needs, as it was when recorded.
    std::string class_name;
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect{};                       // pixels, in the window's client area
    std::optional<RECT> dialog_units;  // the rectangle its template gave
    std::string text;                  // as shown: a password edit's masked
    UINT check = 0;                    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
    // Entries of a list or combo box, a tab control's tabs; the selected one, or -1.
    std::vector<std::string> items;
    int selection = -1;
    // A list view's columns and rows of cells; `selection` is its first selected row.
    std::vector<ColumnView> columns;
    std::vector<std::vector<std::string>> rows;
    // A progress bar's position in its range.
    int position = 0;
    int range_low = 0;
    int range_high = 100;
    // The icon or bitmap it shows, when it shows one.
    std::optional<Picture> icon;
};

struct WindowView {
    HWND handle = 0;
    std::string kind;  // "dialog", "window", "message box", "menu"
    std::string process;
    std::string title;
    std::vector<ControlView> controls;  // the visible ones, in reading order

    // What a picture of it needs, as it was when recorded.
    DWORD style = 0;
    DWORD ex_style = 0;
    // The client area in pixels, and the rectangle its template gave in dialog units; the base
    // units its controls were placed with.
    int client_width = 0;
    int client_height = 0;
    std::optional<RECT> dialog_units;
    int base_x = 8;
    int base_y = 16;
    std::vector<std::string> menu_bar;  // the texts of its menu bar's items, '&' kept
    // The visible child dialogs among its controls (a property sheet's page), each with its own
    // controls and the index of the control it is.
    std::vector<WindowView> child_dialogs;
    std::size_t control_index = 0;  // of a child dialog, among its parent's controls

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
