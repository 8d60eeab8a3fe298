/*
 * Holds menus as records under numeric handles. A submenu is a record of its own, and its parent
 * entry knows it only by handle, so building, searching and destroying all recurse through the
 * table. Find, FindCommand and Locate hand out pointers into the stored records, which must not be
 * kept across a change to the menu.
 */
#include "win32/menu_table.h"

#include "win32/menu_api.h"

namespace hvw::win32 {

HMENU MenuTable::Create() {
    const HMENU menu = next_++;
    menus_.emplace(menu, MenuRecord{});
    return menu;
}

HMENU MenuTable::Build(const std::vector<MenuItem>& items) {
    const HMENU menu = Create();
    for (const MenuItem& item : items) {
        // MF_POPUP is dropped here and set again only together with a submenu handle, so the two
        // agree.
        MenuEntry entry{item.text, item.id, item.flags & ~MF_POPUP, 0};
        if (item.IsPopup()) {
            entry.submenu = Build(item.popup);
            entry.flags |= MF_POPUP;
            entry.id = 0xFFFFFFFF;
        }
        // Looked up again for each entry, since the recursive Build adds records to the same
        // table.
        menus_.at(menu).items.push_back(entry);
    }
    return menu;
}

HMENU MenuTable::Load(const MenuResource& resource) {
    return Build(resource.items);
}

bool MenuTable::Destroy(HMENU menu) {
    const auto found = menus_.find(menu);
    if (found == menus_.end()) {
        return false;
    }
    // Copied because erasing the record frees its entries. Erasing before the recursion also makes
    // it end if menus refer to each other.
    const std::vector<MenuEntry> items = found->second.items;
    menus_.erase(found);
    for (const MenuEntry& item : items) {
        if (item.submenu) {
            Destroy(item.submenu);
        }
    }
    return true;
}

MenuRecord* MenuTable::Find(HMENU menu) {
    const auto found = menus_.find(menu);
    return found == menus_.end() ? nullptr : &found->second;
}

const MenuRecord* MenuTable::Find(HMENU menu) const {
    const auto found = menus_.find(menu);
    return found == menus_.end() ? nullptr : &found->second;
}

// Goes depth first, and of several items with the same id the first one met wins. Popup entries
// and separators never match.
MenuEntry* MenuTable::FindCommand(HMENU menu, UINT id) {
    MenuRecord* record = Find(menu);
    if (!record) {
        return nullptr;
    }
    for (MenuEntry& item : record->items) {
        if (item.submenu) {
            if (MenuEntry* inner = FindCommand(item.submenu, id)) {
                return inner;
            }
        } else if (item.id == id && !(item.flags & MF_SEPARATOR)) {
            return &item;
        }
    }
    return nullptr;
}

// A position counts only within this menu, while a command id is searched through its submenus as
// well.
MenuEntry* MenuTable::Locate(HMENU menu, UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        return FindCommand(menu, item);
    }
    MenuRecord* record = Find(menu);
    return record && item < record->items.size() ? &record->items[item] : nullptr;
}

std::vector<HMENU> MenuTable::Handles() const {
    std::vector<HMENU> handles;
    for (const auto& [handle, record] : menus_) {
        handles.push_back(handle);
    }
    return handles;
}

}  // namespace hvw::win32
