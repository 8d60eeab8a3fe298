#pragma once

// One window as the desktop keeps it: what a user could see of it (class, id, text, style,
// enabled, visible, place and size, menu, icons) and what ties it to the rest (owner, parent,
// children, the thread whose queue serves it, its window procedure and window longs). Controls
// keep their own state beside it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32/window_types.h"

namespace hvw::win32 {

class Desktop;
class UiThread;
struct ControlView;

// The state a control class keeps for one of its windows.
class ControlState {
  public:
    virtual ~ControlState() = default;
    // What a person sees of the control beyond its window text; empty to show the text.
    virtual std::optional<std::string> Reading() const { return std::nullopt; }
    // The texts of its items in order (a list's rows, a list view's first column), as a person
    // finds one to pick; empty for a control without items.
    virtual std::vector<std::string> ItemTexts() const { return {}; }
    // Puts what a picture of the control needs beyond its window's own fields into `view`.
    virtual void FillView(const Desktop&, ControlView&) const {}
};

struct Window {
    HWND handle = 0;
    std::string class_name;
    WNDPROC procedure = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD ex_style = 0;
    int id = 0;
    HWND parent = 0;  // a child's parent; 0 for a top-level window
    HWND owner = 0;   // a top-level window's owner
    RECT rect{};      // pixels, in the parent's client coordinates (screen for a top level)
    std::optional<RECT> dialog_units;  // the rectangle a template gave, in dialog units
    HMENU menu = 0;
    HMENU system_menu = 0;
    HICON big_icon = 0;
    HICON small_icon = 0;
    UiThread* thread = nullptr;
    std::vector<HWND> children;     // in creation (tab) order
    std::map<int, LONG_PTR> longs;  // GWL_USERDATA and the dialog's slots
    std::unique_ptr<ControlState> control;
    std::string screen_kind;  // how the screen record names it when not by its class
    bool on_screen = false;   // the screen record has it shown
    bool destroying = false;

    bool Visible() const;
    bool Enabled() const;
};

}  // namespace hvw::win32
