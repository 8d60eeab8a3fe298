/*
 * Finds the window or control that an operator names, by title, by control text or by id. Texts
 * are compared without mnemonic marks and without regard to case, and 0 means that nothing fits.
 */
#include <cctype>
#include <functional>

#include "win32/desktop.h"
#include "win32/operator.h"

namespace hvw::win32 {
namespace {

// A text as a person reads it: without the '&' that marks a mnemonic, in upper case.
std::string Readable(std::string_view text) {
    std::string readable;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the mark and keeps the character after it, so && reads as one & and a mark at the
        // very end stays.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        readable += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    }
    return readable;
}

}  // namespace

HWND FindWindowByTitle(const Desktop& desktop, const std::string& title) {
    const std::vector<HWND> windows = desktop.TopLevelWindows();
    const std::string wanted = Readable(title);
    // Walks the list backwards, so among equal titles the last visible window listed wins.
    for (auto at = windows.rbegin(); at != windows.rend(); ++at) {
        const Window* window = desktop.Find(*at);
        if (window != nullptr && window->Visible() && Readable(window->text) == wanted) {
            return *at;
        }
    }
    return 0;
}

// A visible match anywhere below the window beats a hidden one; the first hidden match is returned
// only when no visible one exists.
HWND FindControl(const Desktop& desktop, HWND window, const ControlRef& control) {
    const std::string wanted = Readable(control.text);
    HWND hidden = 0;
    std::function<HWND(HWND)> search = [&](HWND parent) -> HWND {
        const Window* at = desktop.Find(parent);
        for (const HWND child : at == nullptr ? std::vector<HWND>{} : at->children) {
            const Window* candidate = desktop.Find(child);
            const bool matches =
                control.id ? candidate->id == *control.id : Readable(candidate->text) == wanted;
            if (matches && candidate->Visible()) {
                return child;
            }
            if (matches && hidden == 0) {
                hidden = child;
            }
            // Goes depth first: a child's own descendants are searched before its next sibling.
            if (const HWND inner = search(child)) {
                return inner;
            }
        }
        return 0;
    };
    const HWND found = search(window);
    return found != 0 ? found : hidden;
}

}  // namespace hvw::win32
