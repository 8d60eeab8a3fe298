#pragma once

// A dialog template as the resource compiler lays it down: the dialog's styles, place and size
// in dialog units, caption, font, menu and class, and its items, each with a control class by
// atom or name, an id, a text, styles and a rectangle. A combo or list box may carry the
// entries that the dialog's initialisation data add to it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/resource_name.h"
#include "win32/types.h"

namespace hvw::win32 {

struct DialogRect {
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
};

struct DialogFont {
    WORD point_size = 8;
    std::string face;
};

struct DialogItem {
    NameOrOrdinal window_class;
    int id = 0;
    NameOrOrdinal text;
    DWORD style = 0;
    DWORD ex_style = 0;
    DialogRect rect;
    std::vector<std::string> initial_entries;

    // A statement's default style bits taken away, as "NOT WS_VISIBLE" does in a script.
    DialogItem& Without(DWORD bits) {
        style &= ~bits;
        return *this;
    }
    DialogItem& Entries(std::vector<std::string> entries) {
        initial_entries = std::move(entries);
        return *this;
    }
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD ex_style = 0;
    DialogRect rect;
    std::string caption;
    std::optional<DialogFont> font;
    std::optional<NameOrOrdinal> menu;
    std::optional<std::string> window_class;
    std::vector<DialogItem> items;

    // Statements of a script's dialog header, each returning the template for the next.
    DialogTemplate& Style(DWORD bits) {
        style = bits;
        return *this;
    }
    DialogTemplate& ExStyle(DWORD bits) {
        ex_style = bits;
        return *this;
    }
    DialogTemplate& Caption(std::string text) {
        caption = std::move(text);
        return *this;
    }
    DialogTemplate& Font(WORD points, std::string face) {
        font = DialogFont{points, std::move(face)};
        return *this;
    }
    DialogTemplate& Menu(NameOrOrdinal name) {
        menu = std::move(name);
        return *this;
    }
    DialogTemplate& Items(std::vector<DialogItem> list) {
        items = std::move(list);
        return *this;
    }

    const DialogItem* FindItem(int id) const {
        for (const DialogItem& item : items) {
            if (item.id == id) {
                return &item;
            }
        }
        return nullptr;
    }
};

}  // namespace hvw::win32
