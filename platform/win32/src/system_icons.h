#pragma once

// The pictures of the system's own icons (IDI_APPLICATION ... IDI_ASTERISK) at 32 by 32, drawn
// from shapes: a window, a red disc with a cross, a speech bubble with a question mark or an
// "i", a yellow triangle with an exclamation mark.

#include <optional>

#include "win32/resource_picture.h"

namespace hvw::win32 {

// Null for an id that is no system icon.
std::optional<Picture> SystemIcon(WORD id);

}  // namespace hvw::win32
