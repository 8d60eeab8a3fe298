/*
 * Takes a snapshot of a live window and its controls as plain data. DescribeWindow copies the
 * window's own fields, picks the visible children, orders them by position and builds a
 * ControlView for each. A control with its own state can supply a reading and add fields. A child
 * that is itself a dialog is described again by recursion.
 */
#include "win32/screen_view.h"

#include <algorithm>
#include <cctype>

#include "dialog_state.h"
#include "win32/resource_styles.h"
#include "win32/ui_thread.h"
#include "win32/window_api.h"

namespace hvw::win32 {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        // Passing a negative char to tolower is undefined, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string ButtonKind(DWORD style) {
    // The button type is a number in the low bits, not a set of flags. BS_CHECKBOX is 2 and
    // BS_AUTOCHECKBOX is 3, so testing single bits would confuse them; the masked value has to be
    // compared whole.
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return "check box";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return "radio button";
        case BS_GROUPBOX:
            return "group box";
        default:
            return "button";
    }
}

// Window class names ignore case, so matching is done on a lowered copy. A class not listed keeps
// its name in the original spelling. The result "dialog" also steers DescribeWindow, so changing
// that word changes which children are described in full.
std::string KindOf(const Window& window) {
    const std::string name = Lower(window.class_name);
    if (name == "button") {
        return ButtonKind(window.style);
    }
    if (name == "edit") {
        return "edit";
    }
    if (name == "static") {
        // The static type is also a masked number, so other style bits such as SS_NOTIFY do not
        // hide an icon.
        return (window.style & SS_TYPEMASK) == SS_ICON ? "icon" : "text";
    }
    if (name == "listbox") {
        return "list box";
    }
    if (name == "combobox") {
        return "combo box";
    }
    if (name == "msctls_progress32") {
        return "progress bar";
    }
    if (name == "msctls_updown32") {
        return "up-down";
    }
    if (name == "systabcontrol32") {
        return "tab control";
    }
    if (name == "syslistview32") {
        return "list view";
    }
    if (name == "richedit") {
        return "rich edit";
    }
    if (name == "#32770") {
        return "dialog";
    }
    return window.class_name;
}

// What a picture needs of the window itself: styles, client area, layout units, menu bar.
void FillWindowFields(const Desktop& desktop, const Window& window, WindowView& view) {
    view.style = window.style;
    view.ex_style = window.ex_style;
    view.client_width = window.rect.right - window.rect.left;
    view.client_height = window.rect.bottom - window.rect.top;
    view.dialog_units = window.dialog_units;
    // Only a window with dialog state has base units. For others the cast gives null and the view
    // keeps its defaults.
    if (const auto* dialog = dynamic_cast<const DialogState*>(window.control.get())) {
        view.base_x = dialog->base_x;
        view.base_y = dialog->base_y;
    }
    // A window without a menu, or with a handle the menu table does not know, leaves the menu bar
    // empty.
    if (const MenuRecord* bar = window.menu ? desktop.Menus().Find(window.menu) : nullptr) {
        for (const MenuEntry& item : bar->items) {
            if (!(item.flags & MF_SEPARATOR)) {
                view.menu_bar.push_back(item.text);
            }
        }
    }
}

void FillControlFields(const Desktop& desktop, const Window& control, ControlView& view) {
    view.class_name = control.class_name;
    view.style = control.style;
    view.ex_style = control.ex_style;
    view.rect = control.rect;
    view.dialog_units = control.dialog_units;
    view.text = control.text;
    // The control's own state goes last, so it can add to or override the general fields set
    // above.
    if (control.control) {
        control.control->FillView(desktop, view);
    }
}

}  // namespace

// An unknown handle gives a default view with no handle set, not an error.
WindowView DescribeWindow(const Desktop& desktop, HWND hwnd) {
    WindowView view;
    const Window* window = desktop.Find(hwnd);
    if (!window) {
        return view;
    }
    view.handle = hwnd;
    // A kind set on the window itself wins over the one derived from its class.
    if (!window->screen_kind.empty()) {
        view.kind = window->screen_kind;
    } else {
        view.kind = KindOf(*window) == "dialog" ? "dialog" : "window";
    }
    view.process = window->thread ? window->thread->ProcessName() : std::string();
    view.title = window->text;
    FillWindowFields(desktop, *window, view);
    std::vector<const Window*> controls;
    for (HWND child : window->children) {
        const Window* control = desktop.Find(child);
        // Hidden children and those already being destroyed are left out, so indexes into the
        // view's controls are not indexes into the window's children.
        if (control && control->Visible() && !control->destroying) {
            controls.push_back(control);
        }
    }
    // Orders controls as they are read, top to bottom and then left to right: one at top 10, left
    // 80 comes before one at top 12, left 5. Controls at the same spot keep their child order.
    std::stable_sort(controls.begin(), controls.end(), [](const Window* a, const Window* b) {
        if (a->rect.top != b->rect.top) {
            return a->rect.top < b->rect.top;
        }
        return a->rect.left < b->rect.left;
    });
    for (const Window* control : controls) {
        ControlView line;
        line.kind = KindOf(*control);
        line.id = control->id;
        const std::optional<std::string> reading =
            control->control ? control->control->Reading() : std::nullopt;
        // An engaged but empty reading is still used; the window text steps in only when the
        // control has no reading at all.
        line.reading = reading ? *reading : control->text;
        line.enabled = control->Enabled();
        line.focused = desktop.Focus() == control->handle;
        FillControlFields(desktop, *control, line);
        if (line.kind == "dialog") {
            WindowView child = DescribeWindow(desktop, control->handle);
            // Must be taken before the control is added below: the current size is the index its
            // line is about to get. With two controls already listed, the nested dialog records
            // index 2.
            child.control_index = view.controls.size();
            view.child_dialogs.push_back(std::move(child));
        }
        view.controls.push_back(std::move(line));
    }
    return view;
}

}  // namespace hvw::win32
