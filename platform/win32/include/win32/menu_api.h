#pragma once

// The menu calls the programs make: menus from resources, their items' states, a window's menu
// bar and system menu, and popup menus tracked at the cursor. Which command the user chooses in
// a menu comes from the desktop's queue of menu choices (Desktop::QueueMenuChoice), which the
// operator fills; a tracked menu waits for one.

#include "win32/resource_menu.h"
#include "win32/window_types.h"

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
// WM_SYSCOMMAND: the user opened the menu bar with the mouse or a key.
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_KEYMENU = 0xF100;

using LPCMENUTEMPLATEA = const hvw::win32::MenuResource*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenuIndirectA(LPCMENUTEMPLATEA lpMenuTemplate);
// From the module's resources (0: the program's own file), by name or MAKEINTRESOURCEA number.
HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
BOOL DestroyMenu(HMENU hMenu);
HMENU GetSubMenu(HMENU hMenu, int nPos);
int GetMenuItemCount(HMENU hMenu);
UINT GetMenuItemID(HMENU hMenu, int nPos);
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetMenu(HWND hWnd);
BOOL DrawMenuBar(HWND hWnd);
// Shows the menu, waits for the user's choice and then posts it to the window as WM_COMMAND, or
// with TPM_RETURNCMD returns it; 0 when the user chose nothing.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                    const RECT* prcRect);
