#pragma once

// The kind of control a shown control is, from its class and its style, which says how it is
// drawn.

#include "shown_dialog.h"

namespace hvw::hvwsim {

enum class ControlKind {
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Text,
    Icon,
    // The filled and framed rectangles and etched lines a static can be.
    Shape,
    Edit,
    ComboBox,
    ListBox,
    ListView,
    ProgressBar,
    TabControl,
    UpDown,
    ScrollBar,
    // A class the picture does not know: a blank sunken box.
    Other,
};

ControlKind KindOf(const ShownControl& control);

}  // namespace hvw::hvwsim
