#pragma once

// The pieces HVXWRES is put together from, one source file each, and the header statements
// its templates share.

#include "win32/resource_module.h"
#include "win32/resource_script.h"

namespace hvw::hvxwres {

// A property page: a child window whose caption is its tab's title.
inline constexpr DWORD kPageStyle = DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION;
inline constexpr DWORD kPopupStyle =
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
inline constexpr WORD kFontPoints = 8;
inline constexpr const char* kFontFace = "MS Sans Serif";

// Sizes of a page for a wide screen and for a tall one.
inline constexpr SHORT kWidePageWidth = 212;
inline constexpr SHORT kWidePageHeight = 188;
inline constexpr SHORT kTallPageWidth = 140;
inline constexpr SHORT kTallPageHeight = 200;

inline win32::DialogTemplate Page(SHORT width, SHORT height, std::string caption) {
    return win32::Dialog(0, 0, width, height)
        .Style(kPageStyle)
        .Caption(std::move(caption))
        .Font(kFontPoints, kFontFace);
}

inline win32::DialogTemplate Popup(SHORT width, SHORT height, std::string caption) {
    return win32::Dialog(0, 0, width, height)
        .Style(kPopupStyle)
        .Caption(std::move(caption))
        .Font(kFontPoints, kFontFace);
}

// A read-only edit without a border that shows a fixed text the user can select and copy.
inline win32::DialogItem Note(std::string text, int id, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    return win32::Item(kEditClassAtom, std::move(text), id, ES_LEFT | ES_MULTILINE | ES_READONLY, x,
                       y, cx, cy);
}

win32::StringTable Strings();

win32::DialogTemplate ConfigPageWide();
win32::DialogTemplate ConfigPageTall();
win32::DialogTemplate WepPageWide();
win32::DialogTemplate WepPageTall();
win32::DialogTemplate AboutPageWide();
win32::DialogTemplate AboutPageTall();
win32::DialogTemplate AboutDialog();
win32::DialogTemplate LinkPageWide();
win32::DialogTemplate LinkPageTall();

void AddTrayDialogs(win32::ResourceModule& module);
win32::MenuResource TrayMenu();
void AddIcons(win32::ResourceModule& module);

}  // namespace hvw::hvxwres
