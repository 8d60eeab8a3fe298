#pragma once

// The person at the machine: performs queued actions (win32/operator_script.h) on the clock.
// Input (typing, clicks, keys, the tray icon, dropped files, menu choices) is given only while
// every program waits (MachineIdle), as a person waits for a busy program; an action whose window,
// control or icon is not there yet waits for it, and is given up after a while. Answers for the
// next message box or file dialog are queued as soon as they are due, so they are there when
// the box or dialog comes up. Windows and controls are found as a person finds them: a visible
// top-level window by its title, a control in it by its id or the text it shows.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sim/scheduler.h"
#include "win32/operator_script.h"
#include "win32/window_types.h"

namespace hvw::win32 {

class Desktop;
class ShellSide;
class UserSide;

struct OperatorNote {
    sim::Microseconds time = 0;
    int line = 0;
    std::string what;  // "click RomsmithFlash / Add File...", or why it was given up
    bool done = true;
};

class Operator {
  public:
    // How often a waiting action looks again, and how long it waits for its target.
    static constexpr sim::Microseconds kLookAgain = 10'000;
    static constexpr sim::Microseconds kPatience = 30'000'000;

    // The user side and shell must outlive the operator.
    Operator(UserSide& user, ShellSide& shell);
    ~Operator();
    Operator(const Operator&) = delete;
    Operator& operator=(const Operator&) = delete;

    void Queue(OperatorAction action);
    void Queue(const std::vector<OperatorAction>& actions);
    std::size_t Pending() const { return queue_.size(); }
    const std::vector<OperatorNote>& Log() const { return log_; }

  private:
    enum class Outcome { kDone, kNotYet, kFailed };

    void Arm(sim::Microseconds when);
    void Check();
    sim::Microseconds DueOf(const OperatorAction& action) const;
    Outcome Perform(const OperatorAction& action, std::string& note);
    Outcome PerformOnControl(const OperatorAction& action, std::string& note);
    Outcome PerformTray(const OperatorAction& action, std::string& note);
    Outcome PerformMenu(const OperatorAction& action, std::string& note);

    UserSide& user_;
    ShellSide& shell_;
    std::deque<OperatorAction> queue_;
    std::vector<OperatorNote> log_;
    std::optional<sim::EventId> check_;
    sim::Microseconds last_done_ = 0;
    std::optional<sim::Microseconds> waiting_since_;
};

// The visible top-level window with that title (any case), the newest first; 0 when none.
HWND FindWindowByTitle(const Desktop& desktop, const std::string& title);
// The control of `window` (its children, and theirs) with the id or the text (any case, '&'
// marks ignored); visible ones first; 0 when none.
HWND FindControl(const Desktop& desktop, HWND window, const ControlRef& control);

}  // namespace hvw::win32
