/*
 * Turns a dialog template into the plain description that the picture code draws from. Style,
 * caption and size are copied from the template, the menu bar's texts come from the module's menu,
 * and each item becomes one control in template order. Icons and the menu are looked up in the
 * module passed in, and one that is not found leaves its part empty. Nothing is kept between
 * calls.
 */
#include "shown_dialog.h"

#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

constexpr int kLargeIconSize = 32;

// The large form of an icon, as a dialog shows it: the 32-pixel picture, or the small one
// doubled.
std::optional<win32::Picture> LargeIcon(const win32::ResourceModule& resources,
                                        const win32::NameOrOrdinal& name) {
    // The group may be missing or hold no pictures; ruling out both here is what makes the front()
    // below valid.
    const win32::IconGroup* group = resources.FindIcon(name);
    if (group == nullptr || group->images.empty()) {
        return std::nullopt;
    }
    if (const win32::Picture* large = group->ImageOfSize(kLargeIconSize, kLargeIconSize)) {
        return *large;
    }
    const win32::Picture& first = group->images.front();
    // A 16-pixel picture becomes 32 by doubling (16 * 2 == 32); one of another width, say 48, goes
    // out at its own size.
    return first.width * 2 == kLargeIconSize ? win32::Doubled(first) : first;
}

bool ShowsIcon(const win32::DialogItem& item) {
    return item.window_class == win32::NameOrOrdinal(kStaticClassAtom) &&
           (item.style & SS_TYPEMASK) == SS_ICON;
}

ShownControl ControlFromItem(const win32::DialogItem& item,
                             const win32::ResourceModule& resources) {
    ShownControl control;
    control.window_class = item.window_class;
    control.style = item.style;
    control.ex_style = item.ex_style;
    control.id = item.id;
    control.rect = item.rect;
    // An ordinal text names a resource, as an icon static's does, so there are no characters to
    // show and the text stays empty.
    control.text = item.text.IsOrdinal() ? std::string() : item.text.Name();
    control.enabled = (item.style & WS_DISABLED) == 0;
    control.visible = (item.style & WS_VISIBLE) != 0;
    control.items = item.initial_entries;
    // For an icon static the item's text is the icon's name, which is why it is passed as the
    // resource to look up.
    if (ShowsIcon(item)) {
        control.icon = LargeIcon(resources, item.text);
    }
    return control;
}

std::vector<std::string> MenuBar(const win32::DialogTemplate& dialog,
                                 const win32::ResourceModule& resources) {
    std::vector<std::string> bar;
    if (!dialog.menu) {
        return bar;
    }
    if (const win32::MenuResource* menu = resources.FindMenu(*dialog.menu)) {
        for (const win32::MenuItem& item : menu->items) {
            if (!item.IsSeparator()) {
                // Separators are skipped, so an index into the bar is not an index into the menu's
                // items.
                bar.push_back(item.text);
            }
        }
    }
    return bar;
}

}  // namespace

ShownDialog ShownDialogFromTemplate(const win32::DialogTemplate& dialog,
                                    const win32::ResourceModule& resources) {
    ShownDialog shown;
    shown.style = dialog.style;
    shown.ex_style = dialog.ex_style;
    shown.caption = dialog.caption;
    shown.width = dialog.rect.cx;
    shown.height = dialog.rect.cy;
    shown.menu_bar = MenuBar(dialog, resources);
    for (const win32::DialogItem& item : dialog.items) {
        shown.controls.push_back(ControlFromItem(item, resources));
    }
    return shown;
}

}  // namespace hvw::hvwsim
