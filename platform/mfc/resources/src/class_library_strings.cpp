/*
 * Builds the prompt table afresh on each call, so a caller may change its own copy.
 */
#include "mfc/class_library_strings.h"

namespace hvw::mfc {

win32::StringTable ClassLibraryStrings() {
    return {
        {AFX_IDP_PARSE_INT, "Type a whole number."},
        {AFX_IDP_PARSE_STRING_SIZE, "Type at most %1 characters."},
        {AFX_IDP_PARSE_UINT, "Type a whole number of 0 or more."},
    };
}

}  // namespace hvw::mfc
