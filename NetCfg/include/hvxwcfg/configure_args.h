#pragma once

// The record the applet's Configure entry is given, and the status texts it answers: constant
// texts of the library, told apart by their addresses.

#include "win32/types.h"

struct ConfigureArgs {
    LPCSTR descriptionFilter;
    LPCSTR instanceName;
    LPCSTR commandWord;
};

namespace hvxwcfg {

inline constexpr char kStatusSuccessful[] = "STATUS_SUCCESSFUL";
inline constexpr char kStatusUserCancel[] = "STATUS_USERCANCEL";
inline constexpr char kStatusFailed[] = "STATUS_FAILED";

}  // namespace hvxwcfg
