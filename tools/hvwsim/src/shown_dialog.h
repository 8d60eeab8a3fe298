#pragma once

// What a dialog shows at one moment, whoever knows it: made here from its template alone (the
// template's own texts and starting entries), or filled in by the windowing layer from its
// windows. Places and sizes are in dialog units; the picture code draws from this alone.

#include <optional>
#include <string>
#include <vector>

#include "win32/resource_dialog.h"
#include "win32/resource_module.h"
#include "win32/resource_picture.h"
#include "win32/types.h"

namespace hvw::hvwsim {

enum class CheckState { Unchecked, Checked, Indeterminate };

struct ShownColumn {
    std::string title;
    // In pixels, as a list view keeps it.
    int width = 0;
};

struct ShownControl {
    // An atom of a predefined class or a class name ("Button", "SysListView32", ...).
    win32::NameOrOrdinal window_class;
    DWORD style = 0;
    DWORD ex_style = 0;
    int id = 0;
    win32::DialogRect rect;
    std::string text;
    CheckState check = CheckState::Unchecked;
    bool enabled = true;
    bool visible = true;
    // Entries of a combo or list box, titles of a tab control's tabs.
    std::vector<std::string> items;
    // The selected entry, tab or list view row; -1 for none.
    int selection = -1;
    // A list view's columns and its rows of cells.
    std::vector<ShownColumn> columns;
    std::vector<std::vector<std::string>> rows;
    // A progress bar's position in its range.
    int position = 0;
    int range_low = 0;
    int range_high = 100;
    // What an icon static, or a button with BS_ICON, shows.
    std::optional<win32::Picture> icon;
};

struct ShownDialog {
    DWORD style = 0;
    DWORD ex_style = 0;
    std::string caption;
    // The client area in dialog units.
    SHORT width = 0;
    SHORT height = 0;
    // The texts of the menu bar's items, '&' marking mnemonics.
    std::vector<std::string> menu_bar;
    // In template order, which is the order from the top: the first covers the others.
    std::vector<ShownControl> controls;
};

// The dialog as its template starts it: every control unchecked, enabled and visible as its
// styles say, lists holding their starting entries with nothing selected, icons and the menu
// bar taken from the module that holds the template.
ShownDialog ShownDialogFromTemplate(const win32::DialogTemplate& dialog,
                                    const win32::ResourceModule& resources);

}  // namespace hvw::hvwsim
