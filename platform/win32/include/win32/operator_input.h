#pragma once

// What a person at the keyboard and mouse does, as the input messages Windows would queue for
// it: keys go to the window with the focus when the program reads them, clicks to the window
// under the mouse. Tests and the machine's operator call these while the programs wait.

#include <string>
#include <vector>

#include "win32/desktop.h"
#include "win32/window_types.h"

namespace hvw::win32 {

class OperatorInput {
  public:
    explicit OperatorInput(Desktop& desktop) : desktop_(desktop) {}

    // Types the text key by key on a United States keyboard, Shift where a character needs it;
    // false when a character has no key.
    bool Type(const std::string& text);
    // Presses and releases one key, with Shift and Ctrl held around it when asked.
    void PressKey(int virtual_key, bool shift = false, bool control = false);
    // Holds a key down (or lets it go) for GetAsyncKeyState, without a message.
    void HoldKey(int virtual_key, bool held) { desktop_.SetKeyHeld(virtual_key, held); }

    // A click at a point of the window's client area; the middle of it when none is given.
    void Click(HWND hwnd);
    void ClickAt(HWND hwnd, POINT point);
    void RightClickAt(HWND hwnd, POINT point);
    void DoubleClickAt(HWND hwnd, POINT point);

    // Moves the mouse over the window's middle, where a tool tip may show.
    void Hover(HWND hwnd);

    // Clicks that land on a control's parts.
    void PickComboItem(HWND combo, int index);
    void ClickListRow(HWND list_box, int index);
    void ClickListViewRow(HWND list_view, int index, bool right_button = false);
    void ClickTab(HWND tab_control, int index);
    void ClickUpDown(HWND up_down, bool up);

    // Drops files from the shell on the window (or the nearest ancestor that accepts them).
    bool DropFiles(HWND hwnd, std::vector<std::string> files);
    // Chooses an item of the window's system menu.
    void ChooseSystemCommand(HWND hwnd, WPARAM command);
    // Opens the window's menu bar and chooses the command there.
    void ChooseMenuCommand(HWND hwnd, UINT command);
    // The command to choose in the next menu a program tracks; 0 dismisses it.
    void ChooseInNextMenu(UINT command) { desktop_.QueueMenuChoice(command); }

  private:
    void PostKey(UINT message, int virtual_key);
    void PostMouse(HWND hwnd, UINT message, WPARAM keys, POINT point);
    bool TakesMouseInput(const Window& window) const;

    Desktop& desktop_;
};

}  // namespace hvw::win32
