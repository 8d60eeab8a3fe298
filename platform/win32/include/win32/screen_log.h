#pragma once

// What the machine's screen has shown and sounded: every message box (who showed it, its owner
// window, caption, text, style with its buttons and icon, and the answer it gave) and every beep,
// for a test or hvwsim to read. A box's answer comes from a queue of answers that a test (later
// the operator) fills; with the queue empty a box takes its default button.

#include <deque>
#include <string>
#include <vector>

#include "sim/virtual_time.h"
#include "win32/types.h"

namespace hvw::win32 {

struct MessageBoxRecord {
    DWORD process_id = 0;
    std::string program;  // the process's image name; empty for the machine's owner
    HWND owner = 0;
    std::string caption;
    std::string text;
    UINT type = 0;             // as the program gave it (MB_...)
    std::vector<int> buttons;  // what the box offers, in the order shown (IDOK, ...)
    UINT icon = 0;             // MB_ICONHAND ... or 0
    int default_button = 0;    // the button Enter would press
    int answer = 0;            // 0 while the box is up
    sim::Microseconds shown_at = 0;
};

struct BeepRecord {
    DWORD process_id = 0;
    UINT type = 0;  // as MessageBeep was given it
    sim::Microseconds at = 0;
};

class ScreenLog {
  public:
    // The answer the next box takes; it must be one of that box's buttons.
    void QueueAnswer(int answer) { answers_.push_back(answer); }
    std::size_t QueuedAnswers() const { return answers_.size(); }

    const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
    const std::vector<BeepRecord>& Beeps() const { return beeps_; }

    // For the platform: a box shown and answered, a beep sounded.
    std::size_t Show(MessageBoxRecord box);
    int Answer(std::size_t box);
    void Beep(BeepRecord beep) { beeps_.push_back(beep); }

  private:
    std::vector<MessageBoxRecord> boxes_;
    std::vector<BeepRecord> beeps_;
    std::deque<int> answers_;
};

}  // namespace hvw::win32
