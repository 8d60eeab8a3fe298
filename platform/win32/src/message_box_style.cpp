/*
 * Decodes the button bits of a message box's type into the ids of its buttons, left to right, and
 * the one that starts as default.
 */
#include "win32/message_box_style.h"

#include "win32/message_box_api.h"

namespace hvw::win32 {

std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return {IDOK};
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:
            return {};
    }
}

int DefaultButton(UINT type, const std::vector<int>& buttons) {
    // MB_DEFBUTTON2, 0x100, shifts to index 1; an index past the end takes the first button, so
    // `buttons` must not be empty.
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

}  // namespace hvw::win32
