/*
 * Implements the edit control: its window procedure turns messages into changes of the window's
 * text and of a per-window state holding selection, limit, password character and modified flag.
 * Typing, pasting, deleting and EM_REPLACESEL meet in ReplaceSelection, which applies the limit,
 * stores the text and informs the parent, while WM_SETTEXT goes through the default procedure.
 * Selection positions are byte offsets, clamped again before an edit or a copy because the text
 * may have become shorter since they were set.
 */
#include <algorithm>
#include <cctype>

#include "controls.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

// Takes the place of a limit of 0 in EM_LIMITTEXT.
constexpr std::size_t kUnlimited = 0x7FFFFFFE;

class EditState final : public ControlState {
  public:
    std::size_t limit = 30000;
    // This is the fixed end of the selection and sel_end is the caret, so it may be the larger
    // one: Shift+Left twice from 5 gives 5 and 3. Code that needs a range takes the minimum and
    // the maximum.
    std::size_t sel_start = 0;
    std::size_t sel_end = 0;
    char password = 0;
    bool modified = false;
    std::string text;

    // Gives one password character per byte of text, so the length shows but not the content;
    // without a password character there is no value.
    std::optional<std::string> Reading() const override {
        if (password) {
            return std::string(text.size(), password);
        }
        return std::nullopt;
    }
    void FillView(const Desktop&, ControlView& view) const override {
        if (password) {
            view.text = std::string(view.text.size(), password);
        }
    }
};

DWORD Style(HWND hwnd) {
    return TheDesktop().Find(hwnd)->style;
}

// Refreshes the state before the parent hears of the change, so a handler that sends messages back
// meets the new text. EN_UPDATE goes out before EN_CHANGE.
void Changed(HWND hwnd, EditState& state) {
    state.text = TextOf(hwnd);
    state.modified = true;
    NotifyParentCommand(hwnd, EN_UPDATE);
    NotifyParentCommand(hwnd, EN_CHANGE);
}

void ClampSelection(EditState& state, std::size_t length) {
    state.sel_start = std::min(state.sel_start, length);
    state.sel_end = std::min(state.sel_end, length);
}

// Replaces the selection by `insert`, cut to the text limit; false when nothing fitted.
bool ReplaceSelection(HWND hwnd, EditState& state, std::string insert) {
    std::string text = TextOf(hwnd);
    ClampSelection(state, text.size());
    const std::size_t from = std::min(state.sel_start, state.sel_end);
    const std::size_t to = std::max(state.sel_start, state.sel_end);
    // Room is the limit less what stays after the selection is removed: limit 10, nine characters
    // and two selected leave 3. The inner min keeps the unsigned subtraction from wrapping when
    // the text is already over the limit, which gives 0.
    const std::size_t room = state.limit - std::min(state.limit, text.size() - (to - from));
    // The result turns false as soon as any part is cut, even if the rest goes in.
    const bool cut = insert.size() > room;
    insert.resize(std::min(insert.size(), room));
    // With nothing to insert and nothing selected there is no change and no notification;
    // Backspace at the start of the text ends here.
    if (insert.empty() && from == to) {
        return !cut;
    }
    text.replace(from, to - from, insert);
    StoreText(hwnd, text);
    // The caret is placed behind the insert before Changed notifies the parent, which may ask for
    // the selection.
    state.sel_start = state.sel_end = from + insert.size();
    Changed(hwnd, state);
    return !cut;
}

std::string Cased(HWND hwnd, std::string text) {
    const DWORD style = Style(hwnd);
    for (char& c : text) {
        if (style & ES_UPPERCASE) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (style & ES_LOWERCASE) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return text;
}

void TypeCharacter(HWND hwnd, EditState& state, char typed) {
    const DWORD style = Style(hwnd);
    if (style & ES_READONLY) {
        return;
    }
    switch (typed) {
        // Ctrl with a letter arrives as a control code: 0x03 is Ctrl+C, 0x16 Ctrl+V and 0x18
        // Ctrl+X. Sending messages keeps one path for keys and for commands from outside.
        case '\x03':
            SendMessageA(hwnd, WM_COPY, 0, 0);
            return;
        case '\x16':
            SendMessageA(hwnd, WM_PASTE, 0, 0);
            return;
        case '\x18':
            SendMessageA(hwnd, WM_CUT, 0, 0);
            return;
        case '\b':
            // Without a selection, Backspace selects the character before the caret, which
            // ReplaceSelection then removes.
            if (state.sel_start == state.sel_end && state.sel_start > 0) {
                --state.sel_start;
            }
            ReplaceSelection(hwnd, state, "");
            return;
        default:
            break;
    }
    const bool multiline = (style & ES_MULTILINE) != 0;
    // Enter has to be taken before the control code filter below, which would drop it.
    if (typed == '\r' && multiline) {
        ReplaceSelection(hwnd, state, "\r\n");
        return;
    }
    if (static_cast<unsigned char>(typed) < 0x20 && typed != '\t') {
        return;
    }
    if (typed == '\t' && !multiline) {
        return;
    }
    // Tests typed characters only; pasted text does not come through here.
    if ((style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(typed))) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    if (!ReplaceSelection(hwnd, state, Cased(hwnd, std::string(1, typed)))) {
        MessageBeep(0xFFFFFFFF);
        NotifyParentCommand(hwnd, EN_MAXTEXT);
    }
}

void MoveCaret(HWND hwnd, EditState& state, WPARAM key) {
    const std::size_t length = TextOf(hwnd).size();
    const bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    std::size_t caret = state.sel_end;
    switch (key) {
        case VK_LEFT:
            caret = caret > 0 ? caret - 1 : 0;
            break;
        case VK_RIGHT:
            caret = std::min(caret + 1, length);
            break;
        case VK_HOME:
            caret = 0;
            break;
        case VK_END:
            caret = length;
            break;
        case VK_DELETE:
            if (!(Style(hwnd) & ES_READONLY)) {
                // Delete works like Backspace to the right. At the end of the text the selection
                // stays empty and nothing is removed.
                if (state.sel_start == state.sel_end) {
                    state.sel_end = std::min(state.sel_end + 1, length);
                }
                ReplaceSelection(hwnd, state, "");
            }
            return;
        default:
            return;
    }
    state.sel_end = caret;
    // With Shift only the caret end moves; without it both ends meet at the caret, which drops the
    // selection.
    if (!extend) {
        state.sel_start = caret;
    }
}

// A negative start collapses the selection onto the caret, and a negative end means the end of the
// text, so 0 and -1 select everything. The casts to LONG bring such values back as negative
// numbers.
void SetSelection(HWND hwnd, EditState& state, WPARAM start, LPARAM end) {
    const std::size_t length = TextOf(hwnd).size();
    const auto from = static_cast<LONG>(start);
    const auto to = static_cast<LONG>(end);
    if (from < 0) {
        state.sel_start = state.sel_end;
        return;
    }
    state.sel_start = std::min<std::size_t>(static_cast<std::size_t>(from), length);
    state.sel_end = to < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(to), length);
}

std::string Selected(HWND hwnd, const EditState& state) {
    const std::string& text = TextOf(hwnd);
    // The state is const here, so old offsets are clamped locally.
    const std::size_t from = std::min({state.sel_start, state.sel_end, text.size()});
    const std::size_t to = std::min(std::max(state.sel_start, state.sel_end), text.size());
    return text.substr(from, to - from);
}

}  // namespace

LRESULT EditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState& state = StateOf<EditState>(hwnd);
    switch (message) {
        case WM_NCCREATE: {
            const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
            state.text = TextOf(hwnd);
            if (Style(hwnd) & ES_PASSWORD) {
                state.password = '*';
            }
            return result;
        }
        case WM_SETTEXT:
            // The default procedure runs first because the new text is read back from the window.
            // A text set this way is not held to the limit, and it counts as unmodified.
            DefWindowProcA(hwnd, message, wParam, lParam);
            state.text = TextOf(hwnd);
            state.sel_start = state.sel_end = 0;
            state.modified = false;
            NotifyParentCommand(hwnd, EN_UPDATE);
            NotifyParentCommand(hwnd, EN_CHANGE);
            return TRUE;
        case WM_CHAR:
            TypeCharacter(hwnd, state, static_cast<char>(wParam));
            return 0;
        case WM_KEYDOWN:
            MoveCaret(hwnd, state, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_SETFOCUS:
            NotifyParentCommand(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            NotifyParentCommand(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS |
                   ((Style(hwnd) & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
        case EM_GETSEL:
            if (wParam) {
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(state.sel_start);
            }
            if (lParam) {
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(state.sel_end);
            }
            // The packed result holds 16 bits for each end, so 70000 comes back as 4464; the
            // pointers above receive the full values.
            return MAKELRESULT(static_cast<WORD>(state.sel_start),
                               static_cast<WORD>(state.sel_end));
        case EM_SETSEL:
            SetSelection(hwnd, state, wParam, lParam);
            return 0;
        case EM_REPLACESEL:
            ReplaceSelection(hwnd, state, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
            return 0;
        case EM_LIMITTEXT:
            state.limit = wParam ? static_cast<std::size_t>(wParam) : kUnlimited;
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(state.limit);
        case EM_SETPASSWORDCHAR:
            state.password = static_cast<char>(wParam);
            return 0;
        case EM_GETPASSWORDCHAR:
            return static_cast<unsigned char>(state.password);
        case EM_SETREADONLY: {
            Window* window = TheDesktop().Find(hwnd);
            window->style = wParam ? (window->style | ES_READONLY) : (window->style & ~ES_READONLY);
            return TRUE;
        }
        case EM_GETMODIFY:
            return state.modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            state.modified = wParam != 0;
            return 0;
        case WM_COPY:
            if (!state.password) {
                TheDesktop().Clipboard() = ClipboardText{Selected(hwnd, state), {}};
            }
            return 0;
        case WM_CUT:
            // The copy must come before the fall into WM_CLEAR, which removes the selection.
            SendMessageA(hwnd, WM_COPY, 0, 0);
            [[fallthrough]];
        case WM_CLEAR:
            if (!(Style(hwnd) & ES_READONLY)) {
                ReplaceSelection(hwnd, state, "");
            }
            return 0;
        case WM_PASTE:
            if (!(Style(hwnd) & ES_READONLY)) {
                ReplaceSelection(hwnd, state, Cased(hwnd, TheDesktop().Clipboard().text));
            }
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
