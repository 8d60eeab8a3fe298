/*
 * Reduces a control's window class and style to the one ControlKind that decides how it is drawn.
 * A class given by ordinal goes straight to KindOfAtom; one given by name is looked up first among
 * the predefined names, which lead to the same function, and then among the common controls, whose
 * style is ignored. Nothing is reported as an error: an unmatched class comes out as Other.
 */
#include "control_kind.h"

#include <array>
#include <utility>

#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

// The predefined classes by atom and by name; a rich edit draws as an edit.
constexpr std::array<std::pair<const char*, WORD>, 8> kClassNames = {{
    {"Button", kButtonClassAtom},
    {"Edit", kEditClassAtom},
    {"Static", kStaticClassAtom},
    {"ListBox", kListBoxClassAtom},
    {"ScrollBar", kScrollBarClassAtom},
    {"ComboBox", kComboBoxClassAtom},
    {RICHEDIT_CLASS10A, kEditClassAtom},
    {"RichEdit20A", kEditClassAtom},
}};

constexpr std::array<std::pair<const char*, ControlKind>, 4> kCommonControls = {{
    {WC_LISTVIEW, ControlKind::ListView},
    {PROGRESS_CLASS, ControlKind::ProgressBar},
    {WC_TABCONTROL, ControlKind::TabControl},
    {UPDOWN_CLASS, ControlKind::UpDown},
}};

// The button type is a number in the low bits, not a set of flags, so it is masked out and
// compared whole. Default and owner-drawn buttons fall to the push button.
ControlKind ButtonKind(DWORD style) {
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return ControlKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return ControlKind::RadioButton;
        case BS_GROUPBOX:
            return ControlKind::GroupBox;
        default:
            return ControlKind::PushButton;
    }
}

ControlKind StaticKind(DWORD style) {
    const DWORD kind = style & SS_TYPEMASK;
    if (kind == SS_ICON || kind == SS_BITMAP) {
        return ControlKind::Icon;
    }
    // Both ranges rely on consecutive SS_ values: filled and framed rectangles run from 4 to 9,
    // etched forms from 0x10 to 0x12.
    if ((kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) ||
        (kind >= SS_ETCHEDHORZ && kind <= SS_ETCHEDFRAME)) {
        return ControlKind::Shape;
    }
    return ControlKind::Text;
}

ControlKind KindOfAtom(WORD atom, DWORD style) {
    switch (atom) {
        case kButtonClassAtom:
            return ButtonKind(style);
        case kEditClassAtom:
            return ControlKind::Edit;
        case kStaticClassAtom:
            return StaticKind(style);
        case kListBoxClassAtom:
            return ControlKind::ListBox;
        case kScrollBarClassAtom:
            return ControlKind::ScrollBar;
        case kComboBoxClassAtom:
            return ControlKind::ComboBox;
        default:
            return ControlKind::Other;
    }
}

}  // namespace

ControlKind KindOf(const ShownControl& control) {
    if (control.window_class.IsOrdinal()) {
        return KindOfAtom(control.window_class.Ordinal(), control.style);
    }
    // A name is turned into its atom so that "Button" and the button ordinal read the style the
    // same way.
    for (const auto& [name, atom] : kClassNames) {
        if (win32::SameName(control.window_class, name)) {
            return KindOfAtom(atom, control.style);
        }
    }
    for (const auto& [name, kind] : kCommonControls) {
        if (win32::SameName(control.window_class, name)) {
            return kind;
        }
    }
    return ControlKind::Other;
}

}  // namespace hvw::hvwsim
