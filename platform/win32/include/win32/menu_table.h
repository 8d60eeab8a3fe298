#pragma once

// The menus of a desktop by handle: menu bars, popups and the system menus of windows, each a
// list of items with their command, text, state (grayed, checked) and submenu.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win32/resource_menu.h"
#include "win32/window_types.h"

namespace hvw::win32 {

struct MenuEntry {
    std::string text;
    UINT id = 0;
    UINT flags = MF_STRING;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MFT_RADIOCHECK
    HMENU submenu = 0;

    bool Enabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
};

struct MenuRecord {
    std::vector<MenuEntry> items;
};

class MenuTable {
  public:
    HMENU Create();
    // A menu and its submenus from a menu resource.
    HMENU Load(const MenuResource& resource);
    // With its submenus.
    bool Destroy(HMENU menu);
    MenuRecord* Find(HMENU menu);
    const MenuRecord* Find(HMENU menu) const;
    // The item with that command in the menu or its submenus; null when none.
    MenuEntry* FindCommand(HMENU menu, UINT id);
    // The item at a position or with a command, as the calls' MF_BYPOSITION says.
    MenuEntry* Locate(HMENU menu, UINT item, UINT flags);
    // Every menu there is, in the order they were made.
    std::vector<HMENU> Handles() const;

  private:
    HMENU Build(const std::vector<MenuItem>& items);

    std::map<HMENU, MenuRecord> menus_;
    HMENU next_ = 0x00E00001;
};

}  // namespace hvw::win32
