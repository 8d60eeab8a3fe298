/*
 * Offers the Win32 menu calls on top of the one menu table that the desktop holds. Handles are
 * looked up anew on each call, and a lookup that fails becomes the failure value of that call.
 * Calls that take an item and flags go through Locate, where MF_BYPOSITION decides between a
 * position and a command id. TrackPopupMenu leaves the waiting to RunMenu and then either returns
 * the command or posts it.
 */
#include "win32/menu_api.h"

#include "menu_loop.h"
#include "resource_lookup.h"
#include "win32/desktop.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"
#include "window_calls.h"

using hvw::win32::MenuEntry;
using hvw::win32::MenuRecord;
using hvw::win32::TheDesktop;

namespace {

hvw::win32::MenuTable& Menus() {
    return TheDesktop().Menus();
}

// Other bits kept in the entry are masked out, so callers see only these.
UINT StateOf(const MenuEntry& item) {
    return item.flags &
           (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MFT_RADIOCHECK);
}

}  // namespace

HMENU CreateMenu() {
    return Menus().Create();
}

// Bars and popups are the same kind of record in the table; only their use tells them apart.
HMENU CreatePopupMenu() {
    return Menus().Create();
}

HMENU LoadMenuIndirectA(LPCMENUTEMPLATEA lpMenuTemplate) {
    return lpMenuTemplate ? Menus().Load(*lpMenuTemplate) : 0;
}

HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName) {
    const hvw::win32::ResourceModule* resources = hvw::win32::ResourcesOf(hInstance);
    const hvw::win32::MenuResource* menu =
        resources ? resources->FindMenu(hvw::win32::ResourceName(lpMenuName)) : nullptr;
    return menu ? Menus().Load(*menu) : 0;
}

BOOL DestroyMenu(HMENU hMenu) {
    return Menus().Destroy(hMenu) ? TRUE : FALSE;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    // A negative position turns into a huge unsigned one, which the range check in Locate rejects.
    const MenuEntry* item = Menus().Locate(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return item ? item->submenu : 0;
}

int GetMenuItemCount(HMENU hMenu) {
    const MenuRecord* menu = Menus().Find(hMenu);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    const MenuEntry* item = Menus().Locate(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    // A popup entry has no command of its own, so it answers the same value as a position that
    // does not exist.
    return item && !item->submenu ? item->id : 0xFFFFFFFF;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    const MenuEntry* item = Menus().Locate(hMenu, uId, uFlags);
    return item ? StateOf(*item) : 0xFFFFFFFF;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
    const MenuEntry* item = Menus().Locate(hMenu, uIDItem, flags);
    if (!item) {
        return 0;
    }
    // Without a buffer the call answers the length of the text, not counting a terminator.
    if (!lpString) {
        return static_cast<int>(item->text.size());
    }
    return static_cast<int>(
        hvw::win32::CopyText(item->text, lpString, static_cast<std::size_t>(cchMax)));
}

// The flags do two jobs: they say how to find the item and whether to set or clear the mark. The
// result is the earlier mark, 0 or MF_CHECKED, which cannot be confused with the failure value
// 0xFFFFFFFF.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    MenuEntry* item = Menus().Locate(hMenu, uIDCheckItem, uCheck);
    if (!item) {
        return 0xFFFFFFFF;
    }
    const DWORD previous = item->flags & MF_CHECKED;
    item->flags = (uCheck & MF_CHECKED) ? (item->flags | MF_CHECKED) : (item->flags & ~MF_CHECKED);
    return previous;
}

// Returns the earlier gray and disabled bits, so 0 means the item was enabled and -1 that it was
// not found. Enabling a grayed item returns MF_GRAYED and clears both bits.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    MenuEntry* item = Menus().Locate(hMenu, uIDEnableItem, uEnable);
    if (!item) {
        return -1;
    }
    const BOOL previous = static_cast<BOOL>(item->flags & (MF_GRAYED | MF_DISABLED));
    item->flags =
        (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

// With 10 to 12 as the range and 11 to check, 11 gets the radio mark and 10 and 12 lose theirs.
// Gaps in the range are skipped; the result is TRUE only if the item to check was found.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
    bool found = false;
    for (UINT at = first; at <= last; ++at) {
        MenuEntry* item = Menus().Locate(hmenu, at, flags);
        if (!item) {
            continue;
        }
        found = found || at == check;
        if (at == check) {
            item->flags |= MF_CHECKED | MFT_RADIOCHECK;
        } else {
            item->flags &= ~MF_CHECKED;
        }
    }
    return found ? TRUE : FALSE;
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    MenuRecord* menu = Menus().Find(hMenu);
    if (!menu) {
        return FALSE;
    }
    MenuEntry item{lpNewItem && !(uFlags & MF_SEPARATOR) ? lpNewItem : "",
                   static_cast<UINT>(uIDNewItem), uFlags, 0};
    // For a popup the id argument carries the handle of the submenu, so it moves to the submenu
    // field. From then on destroying this menu destroys the submenu too.
    if (uFlags & MF_POPUP) {
        item.submenu = static_cast<HMENU>(uIDNewItem);
        item.id = 0xFFFFFFFF;
    }
    menu->items.push_back(item);
    return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    MenuRecord* menu = Menus().Find(hMenu);
    MenuEntry* item = Menus().Locate(hMenu, uPosition, uFlags);
    if (!menu || !item) {
        return FALSE;
    }
    menu->items.erase(menu->items.begin() + (item - menu->items.data()));
    return TRUE;
}

// The menu is built at the first request and kept with the window, so changes a program makes to
// it last. Reverting destroys it and returns 0, and the next request builds a fresh one from the
// window's styles.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
    hvw::win32::Window* window = TheDesktop().Find(hWnd);
    if (!window) {
        return 0;
    }
    if (bRevert) {
        if (window->system_menu) {
            Menus().Destroy(window->system_menu);
            window->system_menu = 0;
        }
        return 0;
    }
    if (!window->system_menu) {
        window->system_menu = hvw::win32::MakeSystemMenu(*window);
    }
    return window->system_menu;
}

// Windows with a parent are refused. The earlier menu is neither destroyed nor returned, so a
// caller that still needs its handle must ask GetMenu first.
BOOL SetMenu(HWND hWnd, HMENU hMenu) {
    hvw::win32::Window* window = TheDesktop().Find(hWnd);
    if (!window || window->parent) {
        return FALSE;
    }
    window->menu = hMenu;
    return TRUE;
}

HMENU GetMenu(HWND hWnd) {
    const hvw::win32::Window* window = TheDesktop().Find(hWnd);
    return window && !window->parent ? window->menu : 0;
}

BOOL DrawMenuBar(HWND hWnd) {
    return IsWindow(hWnd);
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int, int, int, HWND hWnd, const RECT*) {
    if (!Menus().Find(hMenu) || !IsWindow(hWnd)) {
        return FALSE;
    }
    if (!(uFlags & TPM_NONOTIFY)) {
        // Sent before the menu is shown, which gives the owner its chance to check, gray or add
        // items.
        SendMessageA(hWnd, WM_INITMENUPOPUP, hMenu, 0);
    }
    const UINT command = hvw::win32::RunMenu(hWnd, hMenu);
    // The caller gets the command itself and no WM_COMMAND is posted; 0 means that nothing valid
    // was chosen.
    if (uFlags & TPM_RETURNCMD) {
        return static_cast<BOOL>(command);
    }
    if (!command) {
        return FALSE;
    }
    // Posted rather than sent, so the owner handles the command from its message loop after this
    // call has returned. Only the low 16 bits of the id travel.
    PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    return TRUE;
}
