/*
 * Turns one recorded window into the description that the picture code draws, with its geometry in
 * dialog units. ShownDialogFromView is the entry point: a message box goes through FaceOf to the
 * layout code, while other windows have their controls gathered by ControlsOf. That function calls
 * itself for child dialogs, and the offset it passes down grows with each level. Places recorded
 * in dialog units are used as they are, and the rest are worked back from pixels with the window's
 * own base units.
 */
#include "recorded_window.h"

#include <algorithm>

#include "dialog_units.h"
#include "message_box_layout.h"
#include "win32/control_messages.h"
#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

constexpr int kLargeIconSize = 32;

// Pixels to dialog units by the base units the window was laid out with, to the nearest.
SHORT ToUnits(LONG pixels, int base, int per) {
    // One unit is base / per pixels. With base 6 and per 4, 150 pixels give 150 * 4 / 6 = 100
    // units.
    return static_cast<SHORT>(ScaleRounded(static_cast<int>(pixels), per, base));
}

// A RECT holds edges but a DialogRect holds a size, so left 7 and right 57 become x 7 and cx 50.
win32::DialogRect UnitsOf(const RECT& rect) {
    return {static_cast<SHORT>(rect.left), static_cast<SHORT>(rect.top),
            static_cast<SHORT>(rect.right - rect.left), static_cast<SHORT>(rect.bottom - rect.top)};
}

// Recorded units win because pixels were already rounded once, and converting them back could be
// off by one. Across, a unit is a quarter of base_x; down, an eighth of base_y.
win32::DialogRect PlaceOf(const win32::ControlView& control, const win32::WindowView& window) {
    if (control.dialog_units) {
        return UnitsOf(*control.dialog_units);
    }
    return {ToUnits(control.rect.left, window.base_x, 4),
            ToUnits(control.rect.top, window.base_y, 8),
            ToUnits(control.rect.right - control.rect.left, window.base_x, 4),
            ToUnits(control.rect.bottom - control.rect.top, window.base_y, 8)};
}

CheckState CheckOf(UINT check) {
    switch (check) {
        case BST_CHECKED:
            return CheckState::Checked;
        case BST_INDETERMINATE:
            return CheckState::Indeterminate;
        default:
            return CheckState::Unchecked;
    }
}

bool IsIconStatic(const win32::ControlView& control) {
    // The type is a number in the low style bits, so it is compared whole after masking; the other
    // style flags may be set freely.
    return win32::SameName(win32::NameOrOrdinal(control.class_name), "Static") &&
           (control.style & SS_TYPEMASK) == SS_ICON;
}

// An icon static shows a small icon at the large size, as a dialog does.
std::optional<win32::Picture> ShownIcon(const win32::ControlView& control) {
    // Only an icon 16 pixels wide passes, since 16 * 2 is 32; other widths, and icons on other
    // controls, are returned unchanged.
    if (control.icon && IsIconStatic(control) && control.icon->width * 2 == kLargeIconSize) {
        return win32::Doubled(*control.icon);
    }
    return control.icon;
}

ShownControl ControlFromView(const win32::ControlView& recorded, const win32::WindowView& window) {
    ShownControl control;
    control.window_class = win32::NameOrOrdinal(recorded.class_name);
    control.style = recorded.style;
    control.ex_style = recorded.ex_style;
    control.id = recorded.id;
    control.rect = PlaceOf(recorded, window);
    control.text = recorded.text;
    control.check = CheckOf(recorded.check);
    control.enabled = recorded.enabled;
    control.items = recorded.items;
    control.selection = recorded.selection;
    for (const win32::ColumnView& column : recorded.columns) {
        control.columns.push_back({column.title, column.width});
    }
    control.rows = recorded.rows;
    control.position = recorded.position;
    control.range_low = recorded.range_low;
    control.range_high = recorded.range_high;
    control.icon = ShownIcon(recorded);
    return control;
}

// The window's controls moved by (x, y) units. A child dialog's own controls stand in its place,
// above the window's, as a property sheet's page lies over its tab control.
std::vector<ShownControl> ControlsOf(const win32::WindowView& view, SHORT x, SHORT y) {
    std::vector<ShownControl> above;
    std::vector<ShownControl> own;
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        ShownControl control = ControlFromView(view.controls[i], view);
        control.rect.x = static_cast<SHORT>(control.rect.x + x);
        control.rect.y = static_cast<SHORT>(control.rect.y + y);
        // A child dialog names the control it replaces by its index in the parent's list. That
        // control lends only its position and is then left out itself.
        const auto child =
            std::find_if(view.child_dialogs.begin(), view.child_dialogs.end(),
                         [i](const win32::WindowView& entry) { return entry.control_index == i; });
        if (child == view.child_dialogs.end()) {
            own.push_back(std::move(control));
            continue;
        }
        // The rectangle already includes this level's offset, so a page at 10 inside a window
        // moved by 5 passes 15 down to its own controls.
        for (ShownControl& inner : ControlsOf(*child, control.rect.x, control.rect.y)) {
            above.push_back(std::move(inner));
        }
    }
    // Children's controls come first in the result, so the front of the list is the top of the
    // stack. Appending them after the window's own would put the tab control over its page.
    above.insert(above.end(), own.begin(), own.end());
    return above;
}

// Sorts the recorded controls by what they carry: a picture makes the icon, the Button class makes
// a button, and the rest supply the text. Buttons keep their recorded order.
MessageBoxFace FaceOf(const win32::WindowView& box) {
    MessageBoxFace face;
    face.caption = box.title;
    for (const win32::ControlView& control : box.controls) {
        if (control.icon) {
            face.icon = control.icon;
        } else if (win32::SameName(win32::NameOrOrdinal(control.class_name), "Button")) {
            face.buttons.push_back(
                {control.id, control.text, (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON});
        } else if (!IsIconStatic(control)) {
            // An icon static that has no picture is passed over, so its text cannot replace the
            // message.
            face.text = control.text;
        }
    }
    return face;
}

}  // namespace

bool IsPicturedWindow(const win32::WindowView& view) {
    return view.kind == "dialog" || view.kind == "window" || view.kind == "message box";
}

ShownDialog ShownDialogFromView(const win32::WindowView& view) {
    if (view.kind == "message box") {
        return LayOutMessageBox(FaceOf(view));
    }
    ShownDialog shown;
    shown.style = view.style;
    shown.ex_style = view.ex_style;
    shown.caption = view.title;
    // Without recorded units the size comes from the client area, which leaves out the caption and
    // borders.
    if (view.dialog_units) {
        const win32::DialogRect units = UnitsOf(*view.dialog_units);
        shown.width = units.cx;
        shown.height = units.cy;
    } else {
        shown.width = ToUnits(view.client_width, view.base_x, 4);
        shown.height = ToUnits(view.client_height, view.base_y, 8);
    }
    shown.menu_bar = view.menu_bar;
    shown.controls = ControlsOf(view, 0, 0);
    return shown;
}

}  // namespace hvw::hvwsim
