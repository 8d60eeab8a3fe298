/*
 * Shows a menu by recording it on the desktop's screen, once when it opens and once when it
 * closes, and in between blocks the thread until a menu choice is there. RunMenu does this for one
 * menu and checks the choice. RunMenuBar puts the opening messages before it and posts the
 * resulting command after it. MakeSystemMenu builds a menu that can be run the same way.
 */
#include "menu_loop.h"

#include "win32/desktop.h"
#include "win32/menu_api.h"
#include "win32/resource_styles.h"
#include "win32/ui_thread.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

// Writes one line for each entry, with the entries of a submenu directly below it and indented two
// more spaces. Only plain items carry an id; a handle missing from the table adds no lines.
void Describe(const MenuTable& menus, HMENU menu, const std::string& indent,
              std::vector<ControlView>& lines) {
    const MenuRecord* record = menus.Find(menu);
    if (!record) {
        return;
    }
    for (const MenuEntry& item : record->items) {
        ControlView line;
        line.enabled = item.Enabled();
        if (item.flags & MF_SEPARATOR) {
            line.kind = indent + "separator";
        } else if (item.submenu) {
            line.kind = indent + "submenu";
            line.reading = item.text;
        } else {
            line.kind = indent + "item";
            line.id = static_cast<int>(item.id);
            // The radio mark counts only together with MF_CHECKED: both give "(o) ", MF_CHECKED
            // alone "[x] ", and MFT_RADIOCHECK alone nothing.
            const char* mark = !(item.flags & MF_CHECKED)      ? ""
                               : (item.flags & MFT_RADIOCHECK) ? "(o) "
                                                               : "[x] ";
            line.reading = mark + item.text;
        }
        lines.push_back(line);
        if (item.submenu) {
            Describe(menus, item.submenu, indent + "  ", lines);
        }
    }
}

void Record(HWND owner, HMENU menu, ScreenEvent event) {
    Desktop& desktop = TheDesktop();
    WindowView view;
    view.kind = "menu";
    // The owner may be gone by the time the closing is recorded; process and title are then left
    // empty.
    const Window* window = desktop.Find(owner);
    view.process = window ? window->thread->ProcessName() : std::string();
    view.title = window ? window->text : std::string();
    Describe(desktop.Menus(), menu, "", view.controls);
    desktop.Screen().Add({desktop.Clock().Now(), event, std::move(view)});
}

// The popup of the menu bar that holds the command, and its position.
std::pair<HMENU, int> PopupHolding(MenuTable& menus, HMENU bar, UINT command) {
    const MenuRecord* record = menus.Find(bar);
    for (std::size_t i = 0; record && i < record->items.size(); ++i) {
        const HMENU popup = record->items[i].submenu;
        // FindCommand also searches deeper levels, so a command in a nested submenu still leads to
        // the popup that hangs directly from the bar.
        if (popup && menus.FindCommand(popup, command)) {
            return {popup, static_cast<int>(i)};
        }
    }
    return {0, -1};
}

}  // namespace

UINT RunMenu(HWND owner, HMENU menu) {
    Desktop& desktop = TheDesktop();
    Record(owner, menu, ScreenEvent::kShown);
    CurrentUiThread().WaitForUser([&] { return desktop.HasMenuChoice(); });
    const UINT command = desktop.TakeMenuChoice();
    Record(owner, menu, ScreenEvent::kClosed);
    // Looked up only after the wait, so the item counts as it is now, including changes made while
    // the menu was open.
    const MenuEntry* item = command ? desktop.Menus().FindCommand(menu, command) : nullptr;
    return item && item->Enabled() ? command : 0;
}

void RunMenuBar(HWND hwnd) {
    Desktop& desktop = TheDesktop();
    const Window* window = desktop.Find(hwnd);
    // Without a choice waiting, the bar is not opened at all and the window gets no WM_INITMENU.
    if (!window || !window->menu || !desktop.HasMenuChoice()) {
        return;
    }
    const HMENU bar = window->menu;
    // Comes before the search for the popup, so items that the handler adds or changes are taken
    // into account.
    SendMessageA(hwnd, WM_INITMENU, bar, 0);
    // The user opens the popup that holds the command about to be chosen.
    const auto [popup, position] = PopupHolding(desktop.Menus(), bar, desktop.NextMenuChoice());
    if (popup) {
        SendMessageA(hwnd, WM_INITMENUPOPUP, popup, MAKELPARAM(static_cast<WORD>(position), 0));
    }
    // If no popup holds the command, the bar itself is run. A command placed directly on the bar
    // still works that way, and an unknown one ends as 0.
    const UINT command = RunMenu(hwnd, popup ? popup : bar);
    if (command) {
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    }
}

HMENU MakeSystemMenu(const Window& window) {
    const HMENU menu = CreatePopupMenu();
    const bool sizable = (window.style & WS_THICKFRAME) != 0;
    const bool minimize = (window.style & WS_MINIMIZEBOX) != 0;
    const bool maximize = (window.style & WS_MAXIMIZEBOX) != 0;
    if (minimize || maximize) {
        // Restore is grayed from the start, so RunMenu answers 0 when it is chosen. A window with
        // neither box and no sizing frame gets just Move, the separator and Close.
        AppendMenuA(menu, MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore");
    }
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    if (sizable) {
        AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    }
    if (minimize) {
        AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    }
    if (maximize) {
        AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

}  // namespace hvw::win32
