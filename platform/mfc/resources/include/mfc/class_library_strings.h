#pragma once

// The class library's own prompts that the programs' data exchange shows: the ids its public
// documentation gives them, our wording, and the help id each message box is shown with.

#include "win32/resource_strings.h"
#include "win32/types.h"

// A signed whole number that could not be read.
inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
// A text longer than its maximum; "%1" is the maximum.
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
// An unsigned number that could not be read.
inline constexpr UINT AFX_IDP_PARSE_UINT = 0xF117;

namespace hvw::mfc {

// The prompts in the class library's string table, in the machine's code page.
win32::StringTable ClassLibraryStrings();

// The help id a prompt's message box is shown with: the prompt's own id.
constexpr UINT HelpIdOf(UINT prompt) {
    return prompt;
}

}  // namespace hvw::mfc
