/*
 * Turns the recorded screen history of a run into one readable text, sorted by time. RenderScreens
 * gathers windows, message boxes, file dialogs and tray changes as stamped blocks, each rendered
 * by its own helper, then sorts and joins them. The sort is stable, so blocks with equal times
 * stay in the order they were gathered, and that order is part of the result. Nothing here changes
 * the records it reads.
 */
#include "win32/screen_dump.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "win32/desktop.h"
#include "win32/message_box_api.h"
#include "win32/shell_side.h"
#include "win32/ui_thread.h"
#include "win32/user_side.h"

namespace hvw::win32 {
namespace {

struct Block {
    sim::Microseconds time = 0;
    std::string text;
};

// The fraction is padded to six digits, so 1000005 microseconds becomes "[1.000005 s] " and not
// "[1.5 s] ".
std::string Stamp(sim::Microseconds time) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%llu.%06llu s] ",
                  static_cast<unsigned long long>(time / 1'000'000),
                  static_cast<unsigned long long>(time % 1'000'000));
    return stamp;
}

// The names are indexed by the Win32 button ids, from IDOK at 1 to IDNO at 7. Other values give
// "?" and never index past the table.
const char* ButtonName(int button) {
    static constexpr const char* kNames[] = {"?",     "OK",     "Cancel", "Abort",
                                             "Retry", "Ignore", "Yes",    "No"};
    return button >= 1 && button <= 7 ? kNames[button] : kNames[0];
}

// Compares the whole value, so the caller must pass the icon bits alone, without the button or
// default bits of a message box style. Null means there is no icon to name, and BoxText then
// leaves the line out.
const char* IconName(UINT icon) {
    switch (icon) {
        case MB_ICONHAND:
            return "stop";
        case MB_ICONQUESTION:
            return "question";
        case MB_ICONEXCLAMATION:
            return "exclamation";
        case MB_ICONASTERISK:
            return "information";
        default:
            return nullptr;
    }
}

std::string BoxText(const MessageBoxRecord& box) {
    std::string text = "message box \"" + box.caption + "\" (" + box.program + ")\n";
    if (const char* icon = IconName(box.icon)) {
        text += std::string("  icon: ") + icon + "\n";
    }
    std::string body = box.text;
    // Indents later lines by eight spaces, the width of "  text: ", so they align under the first.
    // Each replacement is nine characters long. Stepping over all nine keeps the search from
    // finding the newline it just inserted and looping forever.
    for (std::size_t at = 0; (at = body.find('\n', at)) != std::string::npos; at += 9) {
        body.replace(at, 1, "\n        ");
    }
    text += "  text: " + body + "\n  buttons:";
    for (const int button : box.buttons) {
        // The star marks the default button: a Yes/No box with Yes as default reads "buttons: Yes*
        // No".
        text += std::string(" ") + ButtonName(button) + (button == box.default_button ? "*" : "");
    }
    // Zero is no button id, so it stands for a box that has not been answered yet.
    text +=
        std::string("\n  answer: ") + (box.answer ? ButtonName(box.answer) : "(still up)") + "\n";
    return text;
}

std::string FileDialogText(const FileDialogRecord& dialog) {
    // An empty title shows the caption that fits the kind of dialog, so the heading is never
    // blank.
    const std::string title =
        dialog.title.empty() ? (dialog.save ? "Save As" : "Open") : dialog.title;
    std::string text = std::string(dialog.save ? "save" : "open") + " dialog \"" + title + "\" (" +
                       dialog.program + ")\n  folder: " + dialog.folder + "\n";
    if (!dialog.initial_name.empty()) {
        text += "  file name: " + dialog.initial_name + "\n";
    }
    if (!dialog.filters.empty()) {
        text += "  types:";
        for (std::size_t i = 0; i < dialog.filters.size(); ++i) {
            text += (i == 0 ? " " : " | ") + dialog.filters[i];
        }
        text += "\n";
    }
    text +=
        "  chosen: " + (dialog.chosen.empty() ? std::string("(cancelled)") : dialog.chosen) + "\n";
    return text;
}

std::string TrayText(const Desktop& desktop, const TrayEvent& event) {
    // Indexed by the numeric value of the change, so the order here must match the enumerators. A
    // taskbar restart has no entry and has to return before the lookup.
    static constexpr const char* kChanges[] = {"added", "changed", "removed"};
    if (event.change == TrayChange::kTaskbarRestarted) {
        return "taskbar restarted: every tray icon gone\n";
    }
    // The window may have been destroyed since the event was recorded. Its program is looked up at
    // the time of the dump and reads "gone" in that case.
    const Window* window = desktop.Find(event.icon.window);
    const std::string program = window != nullptr ? window->thread->ProcessName() : "gone";
    char line[96];
    std::snprintf(line, sizeof line, "tray icon %s (%s): id 0x%X, icon 0x%X, tip \"",
                  kChanges[static_cast<int>(event.change)], program.c_str(), event.icon.id,
                  event.icon.icon);
    // The tip is appended outside the fixed buffer, so its length does not count against the 96
    // characters.
    return line + event.icon.tip + "\"\n";
}

}  // namespace

std::string RenderScreens(const UserSide& user, const ShellSide& shell) {
    std::vector<Block> blocks;
    for (const ScreenEntry& entry : user.Windows().Screen().Entries()) {
        // A message box's window is told below with the answer it got.
        if (entry.event == ScreenEvent::kShown && entry.view.kind != "message box") {
            blocks.push_back({entry.time, RenderView(entry.view)});
        }
    }
    // At the same time: windows, then message boxes and file dialogs in the order they came up.
    const auto& boxes = user.Screen().MessageBoxes();
    const auto& dialogs = shell.FileDialogs();
    std::size_t next_dialog = 0;
    // Merges two lists by count rather than by time: a dialog goes in before the box whose index
    // reaches its boxes_before. With boxes_before at 1 it lands after box 0 and before box 1. The
    // loop runs one step past the last box to pick up dialogs that followed them all. It needs the
    // dialogs in ascending order of boxes_before.
    for (std::size_t box = 0; box <= boxes.size(); ++box) {
        for (; next_dialog < dialogs.size() && dialogs[next_dialog].boxes_before <= box;
             ++next_dialog) {
            blocks.push_back({dialogs[next_dialog].shown_at, FileDialogText(dialogs[next_dialog])});
        }
        if (box < boxes.size()) {
            blocks.push_back({boxes[box].shown_at, BoxText(boxes[box])});
        }
    }
    for (const TrayEvent& event : shell.Tray().History()) {
        blocks.push_back({event.time, TrayText(user.Windows(), event)});
    }
    // A plain sort could shuffle blocks with the same time and undo the merge above.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.time < b.time; });
    std::string text;
    for (const Block& block : blocks) {
        text += Stamp(block.time) + block.text;
    }
    return text;
}

}  // namespace hvw::win32
