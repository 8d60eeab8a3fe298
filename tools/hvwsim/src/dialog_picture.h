#pragma once

// A picture of a dialog as a person would see it on a classic Windows screen at 96 dots per
// inch: its frame, caption and menu bar (a property page inside a tab of its caption), and
// each visible control drawn by its kind and state, the first in the template on top.

#include <cstdint>
#include <vector>

#include "control_kind.h"
#include "rgb_image.h"
#include "shown_dialog.h"

namespace hvw::hvwsim {

struct PlacedControl {
    // Index into the dialog's controls.
    std::size_t index = 0;
    int id = 0;
    ControlKind kind = ControlKind::Other;
    // Where it was drawn in the picture, before clipping to the client area.
    PixelRect rect;
};

struct DialogPicture {
    RgbImage image;
    // The dialog's client area, where its controls lie.
    PixelRect client;
    // Every visible control, in template order.
    std::vector<PlacedControl> controls;
};

DialogPicture DrawDialog(const ShownDialog& dialog);

// The picture as a PNG file's bytes.
std::vector<std::uint8_t> DialogPng(const ShownDialog& dialog);

}  // namespace hvw::hvwsim
