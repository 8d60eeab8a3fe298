#pragma once

// The colours and sizes of the classic Windows look that the pictures of dialogs copy, in
// pixels at 96 dots per inch.

#include "rgb_image.h"

namespace hvw::hvwsim::look {

inline constexpr Colour kFace{192, 192, 192};
inline constexpr Colour kHighlight{255, 255, 255};
inline constexpr Colour kShadow{128, 128, 128};
inline constexpr Colour kDarkShadow{0, 0, 0};
inline constexpr Colour kWindow{255, 255, 255};
inline constexpr Colour kText{0, 0, 0};
inline constexpr Colour kGrayText{128, 128, 128};
inline constexpr Colour kSelection{0, 0, 128};
inline constexpr Colour kSelectedText{255, 255, 255};
// An active caption runs from the first colour at its left to the second at its right.
inline constexpr Colour kCaptionStart{0, 0, 128};
inline constexpr Colour kCaptionEnd{16, 132, 208};
inline constexpr Colour kCaptionText{255, 255, 255};

// A dialog frame, the caption bar with the line under it, and a menu bar.
inline constexpr int kDialogFrame = 3;
inline constexpr int kCaptionHeight = 18;
inline constexpr int kCaptionGap = 1;
inline constexpr int kCaptionButtonWidth = 16;
inline constexpr int kCaptionButtonHeight = 14;
inline constexpr int kMenuBarHeight = 19;
inline constexpr int kMenuItemPadding = 6;

inline constexpr int kCheckBoxSize = 13;
inline constexpr int kRadioButtonSize = 12;
// Between a check box's or radio button's mark and its text.
inline constexpr int kMarkTextGap = 4;
// A group box's label starts this far in from its left edge.
inline constexpr int kGroupLabelIndent = 8;
inline constexpr int kScrollBarWidth = 16;
// A closed drop-down combo box: one line in its edge.
inline constexpr int kClosedComboHeight = 20;
inline constexpr int kTabHeight = 18;
inline constexpr int kTabPadding = 6;
inline constexpr int kHeaderHeight = 17;
inline constexpr int kListViewRowHeight = 14;
// Text inside an edit, a list and a list view cell starts this far in.
inline constexpr int kTextMargin = 2;

}  // namespace hvw::hvwsim::look
