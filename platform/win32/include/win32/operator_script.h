#pragma once

// What a person at the machine does, as a list of actions, and the plain text script that
// holds them: one action a line, an optional time first, then a verb and its words (a word in
// double quotes may hold blanks; "" inside stands for one quote; backslashes are plain). The
// verbs and their words are documented with hvwsim's --operator option in the README.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sim/virtual_time.h"

namespace hvw::win32 {

enum class OperatorVerb {
    kType,         // window, control, text
    kPick,         // window, control, item text: a combo box or list box item
    kClick,        // window, control [, item text: a list row]
    kDoubleClick,  // window, control [, item text]
    kRightClick,   // window, control [, item text]
    kMenu,         // [window,] command text: the window's menu, else the popup menu up
    kKey,          // key name with "Shift+", "Ctrl+", "Alt+" before it
    kHold,         // key names held down until released
    kRelease,      // key names
    kTray,         // gesture [, program]: click, right-click, double-click, press, release,
                   // right-press, right-release
    kCursor,       // x, y (screen pixels; "+n" or "-n" moves by that much)
    kDrop,         // window, file...
    kAnswerBox,    // button: OK, Cancel, Yes, No, Abort, Retry, Ignore
    kAnswerFile,   // path, or cancel
    kWait,         // duration
    kRestartTaskbar,
};

// A control as a person finds it: by its id ("#1024") or by the text it shows.
struct ControlRef {
    std::optional<int> id;
    std::string text;
};

struct OperatorAction {
    OperatorVerb verb = OperatorVerb::kWait;
    int line = 0;  // in the script; 0 for actions queued by code
    // When the action is due: at a time of the machine's clock, or a time after the previous
    // action was done; neither: as soon as the programs wait for input.
    std::optional<sim::Microseconds> at;
    std::optional<sim::Microseconds> after;
    std::string window;  // the top-level window's title, compared without case
    ControlRef control;
    std::vector<std::string> words;  // the verb's other words, as the list above names them
};

class OperatorScriptError : public std::runtime_error {
  public:
    OperatorScriptError(int line, const std::string& message);
    int Line() const { return line_; }

  private:
    int line_;
};

// Throws OperatorScriptError naming the first line it cannot read. Blank lines and lines
// starting with '#' hold nothing.
std::vector<OperatorAction> ParseOperatorScript(std::string_view text);

// "5s", "1.5s", "200ms", "2m" as microseconds; nullopt for anything else.
std::optional<sim::Microseconds> ParseDuration(std::string_view text);

// The virtual key of a key name ("Enter", "Esc", "Tab", "F5", "A", "7", "Shift"), any case.
std::optional<int> VirtualKeyByName(std::string_view name);

// A key name with its modifiers: "Ctrl+Shift+Tab".
struct KeyChord {
    int virtual_key = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};
std::optional<KeyChord> ParseKeyChord(std::string_view text);

// The id a message box button name answers (IDOK ...); nullopt for another name.
std::optional<int> ButtonByName(std::string_view name);

}  // namespace hvw::win32
