/*
 * Wraps menu handles. A CMenu filled by Attach or LoadMenu destroys its menu when it goes away.
 * One returned by FromHandle, and so by GetSubMenu, GetMenu and GetSystemMenu, belongs to a
 * process-wide table, and callers must not delete it.
 */
#include "mfc/menu.h"

#include "mfc/module_state.h"
#include "mfc/wnd.h"
#include "process_state.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (menu == 0) {
        return nullptr;
    }
    // A new handle gets an empty slot, filled below; a known one gives the same wrapper again.
    auto& wrapper = hvw::mfc::Process().temporary_menus[menu];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = menu;
    }
    return wrapper.get();
}

BOOL CMenu::Attach(HMENU menu) {
    // Refusing 0 makes LoadMenu fail when loading does, and refusing a second menu keeps the first
    // from being lost.
    if (menu == 0 || m_hMenu != 0) {
        return FALSE;
    }
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    const HMENU menu = m_hMenu;
    m_hMenu = 0;
    return menu;
}

BOOL CMenu::LoadMenu(UINT id) {
    return Attach(LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id))));
}

BOOL CMenu::DestroyMenu() {
    // Detaching first makes a repeated call harmless: it finds 0 and returns FALSE.
    const HMENU menu = Detach();
    return menu != 0 && ::DestroyMenu(menu) ? TRUE : FALSE;
}

CMenu* CMenu::GetSubMenu(int position) const {
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
    char buffer[256] = {};
    const int length = GetMenuStringA(m_hMenu, id, buffer, sizeof buffer, flags);
    text = buffer;
    return length;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, AfxSafeHwnd(owner), rect);
}

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* menu) {
    return ::SetMenu(m_hWnd, menu == nullptr ? 0 : menu->m_hMenu);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}
