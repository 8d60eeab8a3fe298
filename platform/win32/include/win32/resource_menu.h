#pragma once

// A menu resource: items with a command id, a text whose "&" marks the mnemonic, and flags
// (separator, checked, grayed, ...); an item with a popup holds a submenu instead of a command.

#include <string>
#include <vector>

#include "win32/types.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HELP = 0x4000;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;

namespace hvw::win32 {

struct MenuItem {
    std::string text;
    WORD id = 0;
    UINT flags = MF_STRING;
    std::vector<MenuItem> popup;

    bool IsPopup() const { return (flags & MF_POPUP) != 0; }
    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
};

struct MenuResource {
    std::vector<MenuItem> items;
};

inline MenuItem MenuCommand(std::string text, WORD id, UINT flags = MF_STRING) {
    return MenuItem{std::move(text), id, flags, {}};
}

inline MenuItem MenuSeparator() {
    return MenuItem{{}, 0, MF_SEPARATOR, {}};
}

inline MenuItem MenuPopup(std::string text, std::vector<MenuItem> items) {
    return MenuItem{std::move(text), 0, MF_POPUP, std::move(items)};
}

}  // namespace hvw::win32
