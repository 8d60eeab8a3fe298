/*
 * Plays a queue of scripted user actions against the desktop and the shell, one at a time on the
 * simulated clock. Queue arms a single clock callback for the front action. Check then waits until
 * the action is due and, for input, until the programs are idle, and hands it to Perform. An
 * action whose window or control is not there yet is tried again until kPatience runs out; done or
 * failed, it is logged and removed, and the next one is armed. Due times count from last_done_, so
 * actions keep their order.
 */
#include "win32/operator.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "controls.h"
#include "win32/desktop.h"
#include "win32/idle_query.h"
#include "win32/menu_table.h"
#include "win32/operator_input.h"
#include "win32/shell_side.h"
#include "win32/ui_thread.h"
#include "win32/user_side.h"
#include "win32/window_messages.h"

namespace hvw::win32 {
namespace {

// A label as a person reads it: any case, the & of a mnemonic ignored.
std::string FoldedLabel(std::string_view text) {
    // `&Save` folds to `SAVE` and `A&&B` to `A&B`; an & at the very end is kept.
    std::string upper;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    }
    return upper;
}

// The verbs that are input: given only while every program waits for it.
bool IsInput(OperatorVerb verb) {
    switch (verb) {
        case OperatorVerb::kAnswerBox:
        case OperatorVerb::kAnswerFile:
        case OperatorVerb::kWait:
        case OperatorVerb::kHold:
        case OperatorVerb::kRelease:
        case OperatorVerb::kCursor:
            return false;
        default:
            return true;
    }
}

std::string Describe(const OperatorAction& action) {
    // Indexed by the verb's number, so the names must stand in the order of OperatorVerb and a new
    // verb needs one here.
    static constexpr const char* kNames[] = {
        "type",       "pick",        "click",   "double-click",   "right-click", "menu",
        "key",        "hold",        "release", "tray",           "cursor",      "drop",
        "answer box", "answer file", "wait",    "restart-taskbar"};
    std::string text = kNames[static_cast<int>(action.verb)];
    if (!action.window.empty()) {
        text += " " + action.window;
    }
    if (action.control.id) {
        text += " / #" + std::to_string(*action.control.id);
    } else if (!action.control.text.empty()) {
        text += " / " + action.control.text;
    }
    for (const std::string& word : action.words) {
        text += " " + word;
    }
    return text;
}

// The command of the item with that text in the menu and its submenus, or in every menu of
// the desktop when `menu` is 0; "#n" names the command itself.
std::optional<UINT> CommandOf(const MenuTable& menus, HMENU menu, const std::string& text) {
    UINT id = 0;
    // `#12` gives command 12 without looking at the menus; when no number follows the #, the text
    // is searched for as a label.
    if (text.size() > 1 && text[0] == '#' &&
        std::from_chars(text.data() + 1, text.data() + text.size(), id).ec == std::errc()) {
        return id;
    }
    const std::string wanted = FoldedLabel(text);
    // A std::function rather than a plain lambda, because the search calls itself for submenus. It
    // goes depth first and the first match wins.
    std::function<std::optional<UINT>(HMENU)> search = [&](HMENU at) -> std::optional<UINT> {
        const MenuRecord* record = menus.Find(at);
        // A menu that is not found is searched as an empty one; the conditional makes a temporary
        // copy of the items, which the loop keeps alive.
        for (const MenuEntry& item : record == nullptr ? std::vector<MenuEntry>{} : record->items) {
            if (item.submenu != 0) {
                if (const auto inner = search(item.submenu)) {
                    return inner;
                }
            } else if ((item.flags & MF_SEPARATOR) == 0 && FoldedLabel(item.text) == wanted) {
                return item.id;
            }
        }
        return std::nullopt;
    };
    if (menu != 0) {
        return search(menu);
    }
    for (const HMENU each : menus.Handles()) {
        if (const auto found = search(each)) {
            return found;
        }
    }
    return std::nullopt;
}

// The position of the first item whose folded label matches, or -1 when none does or the window
// has no control object.
int IndexOf(const Window& control, const std::string& item) {
    if (control.control == nullptr) {
        return -1;
    }
    const std::vector<std::string> texts = control.control->ItemTexts();
    const std::string wanted = FoldedLabel(item);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (FoldedLabel(texts[i]) == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ClassIs(const Window& window, std::string_view name) {
    return FoldedLabel(window.class_name) == FoldedLabel(name);
}

// Where a row of a list or a list view is, for the gestures OperatorInput has no call for.
POINT RowPoint(const Window& control, int index) {
    const int top = ClassIs(control, "SysListView32") ? kListViewHeaderHeight : 0;
    return {8, top + index * kListRowHeight + kListRowHeight / 2};
}

POINT Middle(const Window& window) {
    // Relative to the window's own corner: a rect from 100, 50 to 180, 74 gives 40, 12.
    return {(window.rect.right - window.rect.left) / 2, (window.rect.bottom - window.rect.top) / 2};
}

}  // namespace

Operator::Operator(UserSide& user, ShellSide& shell) : user_(user), shell_(shell) {}

Operator::~Operator() {
    // The pending callback holds `this`, so it must not outlive the operator.
    if (check_) {
        user_.Clock().Cancel(*check_);
    }
}

void Operator::Queue(OperatorAction action) {
    queue_.push_back(std::move(action));
    // Only a queue that was empty needs arming; otherwise Check arms the next action when it
    // removes the front one.
    if (queue_.size() == 1) {
        // After an idle spell the delay counts from now: last done at 2 s, queued at 10 s with a
        // delay of 1 s, the action is due at 11 s, not 3 s.
        last_done_ = std::max(last_done_, user_.Clock().Now());
        Arm(DueOf(queue_.front()));
    }
}

void Operator::Queue(const std::vector<OperatorAction>& actions) {
    for (const OperatorAction& action : actions) {
        Queue(action);
    }
}

void Operator::Arm(sim::Microseconds when) {
    // At most one check is pending; arming again replaces it.
    if (check_) {
        user_.Clock().Cancel(*check_);
    }
    check_ = user_.Clock().At(when, [this] {
        // Cleared first, since this callback has been spent and Check may arm a new one.
        check_.reset();
        Check();
    });
}

sim::Microseconds Operator::DueOf(const OperatorAction& action) const {
    // A fixed time wins over a delay, but cannot come before the previous action's end: `at` 5 s
    // with last_done_ at 7 s is due at 7 s.
    if (action.at) {
        return std::max(*action.at, last_done_);
    }
    return last_done_ + action.after.value_or(0);
}

void Operator::Check() {
    if (queue_.empty()) {
        return;
    }
    sim::Scheduler& clock = user_.Clock();
    // A reference into the queue, good only until pop_front below.
    const OperatorAction& action = queue_.front();
    const sim::Microseconds due = DueOf(action);
    if (clock.Now() < due) {
        Arm(due);
        return;
    }
    // This wait has no limit of its own: kPatience starts to count only once Perform has answered
    // kNotYet.
    if (IsInput(action.verb) && !MachineIdle(user_).all_waiting) {
        Arm(clock.Now() + kLookAgain);
        return;
    }
    // Perform may add the reason of a failure to the note before it is logged.
    std::string note = Describe(action);
    Outcome outcome = Perform(action, note);
    if (outcome == Outcome::kNotYet) {
        if (!waiting_since_) {
            waiting_since_ = clock.Now();
        }
        if (clock.Now() - *waiting_since_ < kPatience) {
            Arm(clock.Now() + kLookAgain);
            return;
        }
        outcome = Outcome::kFailed;
    }
    log_.push_back({clock.Now(), action.line, note, outcome == Outcome::kDone});
    waiting_since_.reset();
    last_done_ = clock.Now();
    // Perform does nothing for a wait; its length is added here, so a wait of 3 s done at 10 s
    // puts the next action's base at 13 s. An unreadable duration counts as 0.
    if (action.verb == OperatorVerb::kWait) {
        last_done_ += ParseDuration(action.words[0]).value_or(0);
    }
    queue_.pop_front();
    if (!queue_.empty()) {
        // Due now: after the programs have taken what this action gave them.
        Arm(DueOf(queue_.front()));
    }
}

// kNotYet is returned only before any input has been given, because Check runs the whole action
// again. kFailed ends the action at once.
Operator::Outcome Operator::Perform(const OperatorAction& action, std::string& note) {
    Desktop& desktop = user_.Windows();
    OperatorInput input(desktop);
    switch (action.verb) {
        case OperatorVerb::kType:
        case OperatorVerb::kPick:
        case OperatorVerb::kClick:
        case OperatorVerb::kDoubleClick:
        case OperatorVerb::kRightClick:
            return PerformOnControl(action, note);
        case OperatorVerb::kMenu:
            return PerformMenu(action, note);
        case OperatorVerb::kTray:
            return PerformTray(action, note);
        case OperatorVerb::kKey: {
            // The result is dereferenced directly, so the queued word must be a valid chord; the
            // same goes for the key and button names below.
            const KeyChord chord = *ParseKeyChord(action.words[0]);
            // PressKey is told of shift and control but not of Alt, so Alt is held down around it.
            if (chord.alt) {
                desktop.SetKeyHeld(VK_MENU, true);
            }
            input.PressKey(chord.virtual_key, chord.shift, chord.control);
            if (chord.alt) {
                desktop.SetKeyHeld(VK_MENU, false);
            }
            return Outcome::kDone;
        }
        case OperatorVerb::kHold:
        case OperatorVerb::kRelease:
            for (const std::string& key : action.words) {
                // A hold only sets the key's state, so it lasts into later actions.
                desktop.SetKeyHeld(*VirtualKeyByName(key), action.verb == OperatorVerb::kHold);
            }
            return Outcome::kDone;
        case OperatorVerb::kCursor: {
            POINT cursor = desktop.Cursor();
            LONG* axes[] = {&cursor.x, &cursor.y};
            for (int i = 0; i < 2; ++i) {
                const std::string& word = action.words[static_cast<std::size_t>(i)];
                // A sign makes the word relative: from 100, `+20` gives 120 and `-20` gives 80,
                // while `20` gives 20.
                const bool relative = word[0] == '+' || word[0] == '-';
                const int value = std::stoi(word);
                *axes[i] = relative ? *axes[i] + value : value;
            }
            desktop.SetCursor(cursor);
            return Outcome::kDone;
        }
        case OperatorVerb::kDrop: {
            const HWND window = FindWindowByTitle(desktop, action.window);
            if (window == 0) {
                return Outcome::kNotYet;
            }
            if (!input.DropFiles(window, action.words)) {
                note += ": the window takes no files";
                return Outcome::kFailed;
            }
            return Outcome::kDone;
        }
        case OperatorVerb::kAnswerBox:
            user_.Screen().QueueAnswer(*ButtonByName(action.words[0]));
            return Outcome::kDone;
        case OperatorVerb::kAnswerFile:
            // The word cancel, in any case, is queued as no file; any other word is passed on as
            // written.
            shell_.QueueFileAnswer(FoldedLabel(action.words[0]) == "CANCEL"
                                       ? std::nullopt
                                       : std::optional<std::string>(action.words[0]));
            return Outcome::kDone;
        case OperatorVerb::kWait:
            return Outcome::kDone;
        case OperatorVerb::kRestartTaskbar:
            shell_.Tray().RestartTaskbar(desktop, user_.Clock().Now());
            return Outcome::kDone;
    }
    return Outcome::kFailed;
}

Operator::Outcome Operator::PerformOnControl(const OperatorAction& action, std::string& note) {
    Desktop& desktop = user_.Windows();
    OperatorInput input(desktop);
    const HWND window = FindWindowByTitle(desktop, action.window);
    const HWND control = window == 0 ? 0 : FindControl(desktop, window, action.control);
    const Window* target = desktop.Find(control);
    // A missing or hidden control may still appear, so it is waited for; a grayed one below fails
    // at once.
    if (target == nullptr || !target->Visible()) {
        return Outcome::kNotYet;
    }
    if (!target->Enabled()) {
        note += ": it is grayed";
        return Outcome::kFailed;
    }
    // A pick needs an item; a click of any kind aims at one only when words are given, and
    // otherwise at the control itself.
    const bool on_item = action.verb == OperatorVerb::kPick || !action.words.empty();
    if (action.verb == OperatorVerb::kType) {
        // Into the field, its text selected, so what is typed replaces it.
        input.Click(control);
        input.PressKey(VK_HOME);
        input.PressKey(VK_END, true);
        if (!input.Type(action.words[0])) {
            note += ": a character no key types";
            return Outcome::kFailed;
        }
        return Outcome::kDone;
    }
    if (!on_item) {
        switch (action.verb) {
            case OperatorVerb::kDoubleClick:
                input.DoubleClickAt(control, Middle(*target));
                break;
            case OperatorVerb::kRightClick:
                input.RightClickAt(control, Middle(*target));
                break;
            default:
                input.Click(control);
                break;
        }
        return Outcome::kDone;
    }
    const std::string& item = action.words.back();
    const int index = IndexOf(*target, item);
    if (index < 0) {
        note += ": no such item";
        return Outcome::kFailed;
    }
    // The order of the tests matters: a combo box or tab is picked by index whatever the click
    // verb, and a double click on a list view row is taken before the branch for its other clicks.
    if (ClassIs(*target, "ComboBox")) {
        input.PickComboItem(control, index);
    } else if (ClassIs(*target, "SysTabControl32")) {
        input.ClickTab(control, index);
    } else if (action.verb == OperatorVerb::kDoubleClick) {
        input.DoubleClickAt(control, RowPoint(*target, index));
    } else if (ClassIs(*target, "SysListView32")) {
        input.ClickListViewRow(control, index, action.verb == OperatorVerb::kRightClick);
    } else if (action.verb == OperatorVerb::kRightClick) {
        input.RightClickAt(control, RowPoint(*target, index));
    } else {
        input.ClickListRow(control, index);
    }
    return Outcome::kDone;
}

Operator::Outcome Operator::PerformTray(const OperatorAction& action, std::string& note) {
    Desktop& desktop = user_.Windows();
    const std::vector<TrayIcon>& icons = shell_.Tray().Icons();
    const auto icon = std::find_if(icons.begin(), icons.end(), [&](const TrayIcon& shown) {
        // With only a gesture given the first icon is taken; a second word names the process that
        // owns the icon's window.
        if (action.words.size() < 2) {
            return true;
        }
        const Window* window = desktop.Find(shown.window);
        return window != nullptr &&
               FoldedLabel(window->thread->ProcessName()) == FoldedLabel(action.words[1]);
    });
    if (icon == icons.end()) {
        return Outcome::kNotYet;
    }
    // Spelled in capitals because they are compared with a folded word.
    static constexpr std::pair<const char*, TrayGesture> kGestures[] = {
        {"CLICK", TrayGesture::kClick},
        {"RIGHT-CLICK", TrayGesture::kRightClick},
        {"DOUBLE-CLICK", TrayGesture::kDoubleClick},
        {"PRESS", TrayGesture::kPress},
        {"RELEASE", TrayGesture::kRelease},
        {"RIGHT-PRESS", TrayGesture::kRightPress},
        {"RIGHT-RELEASE", TrayGesture::kRightRelease},
    };
    for (const auto& [name, gesture] : kGestures) {
        if (FoldedLabel(action.words[0]) == name) {
            shell_.Tray().Perform(desktop, *icon, gesture);
            return Outcome::kDone;
        }
    }
    note += ": no such gesture";
    return Outcome::kFailed;
}

Operator::Outcome Operator::PerformMenu(const OperatorAction& action, std::string& note) {
    Desktop& desktop = user_.Windows();
    const std::string& text = action.words.back();
    if (action.window.empty()) {
        // The menu up now, or the next one: its command is chosen when it is tracked.
        const auto command = CommandOf(desktop.Menus(), 0, text);
        if (!command) {
            return Outcome::kNotYet;
        }
        desktop.QueueMenuChoice(*command);
        return Outcome::kDone;
    }
    const HWND window = FindWindowByTitle(desktop, action.window);
    const Window* target = desktop.Find(window);
    if (target == nullptr) {
        return Outcome::kNotYet;
    }
    // The menu bar first, then the system menu.
    if (const auto command = CommandOf(desktop.Menus(), target->menu, text);
        command && target->menu != 0) {
        OperatorInput(desktop).ChooseMenuCommand(window, *command);
        return Outcome::kDone;
    }
    // CommandOf searches every menu when given 0, so a match counts only if the window really has
    // a system menu.
    if (const auto command = CommandOf(desktop.Menus(), target->system_menu, text);
        command && target->system_menu != 0) {
        OperatorInput(desktop).ChooseSystemCommand(window, *command);
        return Outcome::kDone;
    }
    note += ": no such command";
    return Outcome::kFailed;
}

}  // namespace hvw::win32
