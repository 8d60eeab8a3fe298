/*
 * Runs the button control: push buttons, check boxes, radio buttons and group boxes share one
 * window procedure and one state record per window. Mouse, space bar and BM_CLICK end in the same
 * click path, which first updates the check mark of the automatic kinds and then sends BN_CLICKED
 * to the parent. Which kind a button is comes from the type bits of its window style, read afresh
 * for each message, so BM_SETSTYLE can change it at run time.
 */
#include "controls.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

class ButtonState final : public ControlState {
  public:
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    HANDLE32 image = 0;
    // A copy of the window's style, since Reading gets no window to ask; ButtonProcedure renews it
    // at the start of each message.
    DWORD style = 0;
    std::string text;

    // Gives the mark and the text, such as "[x] Save", for check boxes and radio buttons; the
    // other kinds have no reading of their own.
    std::optional<std::string> Reading() const override {
        switch (style & BS_TYPEMASK) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
                return std::string(check == BST_CHECKED         ? "[x] "
                                   : check == BST_INDETERMINATE ? "[-] "
                                                                : "[ ] ") +
                       text;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return std::string(check == BST_CHECKED ? "(o) " : "( ) ") + text;
            default:
                return std::nullopt;
        }
    }
    void FillView(const Desktop& desktop, ControlView& view) const override {
        view.check = check;
        if (const LoadedPicture* picture = desktop.Pictures().Find(image)) {
            view.icon = picture->image;
        }
    }
};

DWORD Kind(HWND hwnd) {
    return TheDesktop().Find(hwnd)->style & BS_TYPEMASK;
}

bool IsAutoRadio(const Window* window) {
    return window && window->class_name == WC_BUTTONA &&
           (window->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// Unchecks the other automatic radio buttons of the group: the siblings between WS_GROUP marks.
void UncheckGroup(HWND hwnd) {
    Desktop& desktop = TheDesktop();
    const Window* self = desktop.Find(hwnd);
    const Window* parent = desktop.Find(self->parent);
    if (!parent) {
        return;
    }
    const std::vector<HWND>& siblings = parent->children;
    std::size_t at = 0;
    // Has no end test: it relies on hwnd being in its parent's child list.
    while (siblings[at] != hwnd) {
        ++at;
    }
    std::size_t first = at;
    // The group starts at the nearest WS_GROUP sibling at or before the button, or at the first
    // child. With A (marked), B, C and D (marked), a click on C walks back to A; the loop below
    // then covers A to C and stops at D.
    while (first > 0 && !(desktop.Find(siblings[first])->style & WS_GROUP)) {
        --first;
    }
    for (std::size_t i = first; i < siblings.size(); ++i) {
        const Window* sibling = desktop.Find(siblings[i]);
        if (i > first && (sibling->style & WS_GROUP)) {
            break;
        }
        if (siblings[i] != hwnd && IsAutoRadio(sibling)) {
            SendMessageA(siblings[i], BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

void Clicked(HWND hwnd) {
    ButtonState& state = StateOf<ButtonState>(hwnd);
    switch (Kind(hwnd)) {
        case BS_AUTOCHECKBOX:
            state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            break;
        case BS_AUTO3STATE:
            // Steps unchecked (0), checked (1), indeterminate (2) and back to 0.
            state.check = (state.check + 1) % 3;
            break;
        case BS_AUTORADIOBUTTON:
            state.check = BST_CHECKED;
            UncheckGroup(hwnd);
            break;
        // Other kinds, plain check boxes and radio buttons among them, keep their mark; the parent
        // changes it with BM_SETCHECK if it wants to.
        default:
            break;
    }
    // Sent last, so a parent that asks for the check state while handling it gets the new one.
    NotifyParentCommand(hwnd, BN_CLICKED);
}

LRESULT DialogCode(HWND hwnd) {
    switch (Kind(hwnd)) {
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

}  // namespace

LRESULT ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonState& state = StateOf<ButtonState>(hwnd);
    Window* window = TheDesktop().Find(hwnd);
    state.style = window->style;
    switch (message) {
        case WM_NCCREATE:
        case WM_SETTEXT: {
            // The default handling stores the new text, so it has to run before TextOf reads it
            // back.
            const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
            state.text = TextOf(hwnd);
            return result;
        }
        case BM_GETCHECK:
            return state.check;
        case BM_SETCHECK:
            state.check = static_cast<UINT>(wParam) & 3;
            return 0;
        case BM_GETSTATE:
            return state.check | (state.pushed ? BST_PUSHED : 0) |
                   (TheDesktop().Focus() == hwnd ? BST_FOCUS : 0);
        case BM_SETSTATE:
            state.pushed = wParam != 0;
            return 0;
        case BM_SETSTYLE:
            // Only the low word holds button styles; the window styles above it stay. 0x50000003
            // with a wParam of 9 becomes 0x50000009.
            window->style = (window->style & ~0xFFFFu) | LOWORD(wParam);
            return 0;
        case BM_CLICK:
            Clicked(hwnd);
            return 0;
        case BM_SETIMAGE: {
            const HANDLE32 previous = state.image;
            state.image = static_cast<HANDLE32>(lParam);
            return static_cast<LRESULT>(previous);
        }
        case BM_GETIMAGE:
            return static_cast<LRESULT>(state.image);
        case WM_GETDLGCODE:
            return DialogCode(hwnd);
        case WM_LBUTTONDOWN:
            if (Kind(hwnd) != BS_GROUPBOX) {
                SetFocus(hwnd);
                state.pushed = true;
            }
            return 0;
        case WM_LBUTTONUP:
            // A release counts as a click only if the button was pushed before; the flag is
            // cleared first, so the parent finds the button up when BN_CLICKED arrives.
            if (state.pushed) {
                state.pushed = false;
                Clicked(hwnd);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                state.pushed = true;
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && state.pushed) {
                state.pushed = false;
                Clicked(hwnd);
            }
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
