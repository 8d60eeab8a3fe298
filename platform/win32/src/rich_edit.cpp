/*
 * Implements a rich edit control that supports one kind of formatting, the text colour. The text
 * lives in the window, while the control's state keeps a colour for each character, the selection
 * and the text limit. Messages reach RichEditProcedure, which fetches the state and passes edits,
 * selection and formatting to the helpers. Whatever changes the text must change the colours with
 * it, or they end up on the wrong characters. The module definition registers the window class
 * when a process loads the library.
 */
#include "win32/rich_edit.h"

#include <algorithm>
#include <cstdio>

#include "win32/calling_thread.h"
#include "win32/process.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

constexpr COLORREF kAutomatic = 0xFFFFFFFF;  // a character without a colour of its own

// The selection covers sel_min up to but not including sel_max, and sel_min is never the larger.
// `window` is set by State, so the methods here rely on that having run.
class RichEditState final : public ControlState {
  public:
    std::vector<COLORREF> colours;  // one per character of the window text
    std::size_t sel_min = 0;
    std::size_t sel_max = 0;
    COLORREF default_colour = kAutomatic;
    std::size_t limit = 32767;
    bool selection_hidden = false;
    const Window* window = nullptr;

    // Joins neighbouring characters of the same colour into runs. Characters without an entry
    // count as having the default colour, and automatic runs carry colour 0 plus the flag, so they
    // stay distinct from black ones.
    std::vector<ColourRun> Runs() const {
        std::vector<ColourRun> runs;
        const std::string& text = window->text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const COLORREF colour = i < colours.size() ? colours[i] : default_colour;
            const bool automatic = colour == kAutomatic;
            if (runs.empty() || runs.back().automatic != automatic ||
                (!automatic && runs.back().colour != colour)) {
                runs.push_back({{}, automatic ? 0 : colour, automatic});
            }
            runs.back().text += text[i];
        }
        return runs;
    }

    // Writes the text with a tag at each change of colour. Automatic text at the start gets no
    // tag, so "ab" automatic, "c" red and "d" automatic read as ab{#FF0000}c{auto}d. A COLORREF
    // has red in its lowest byte, hence the order of the shifts.
    std::optional<std::string> Reading() const override {
        std::string reading;
        for (const ColourRun& run : Runs()) {
            if (!run.automatic) {
                char tag[24];
                std::snprintf(tag, sizeof tag, "{#%02X%02X%02X}", run.colour & 0xFF,
                              (run.colour >> 8) & 0xFF, (run.colour >> 16) & 0xFF);
                reading += tag;
            } else if (!reading.empty()) {
                reading += "{auto}";
            }
            reading += run.text;
        }
        return reading;
    }
};

// Refreshes the window pointer on each call, so the helpers can use it without looking the window
// up.
RichEditState& State(HWND hwnd) {
    RichEditState& state = StateOf<RichEditState>(hwnd);
    state.window = TheDesktop().Find(hwnd);
    return state;
}

// A negative `from` collapses the selection to its end; a negative `to` means the end of the text.
// With 5 characters, (1, -1) selects 1 to 5, (4, 2) becomes 2 to 4 and (2, 99) becomes 2 to 5.
void Select(RichEditState& state, LONG from, LONG to) {
    const std::size_t length = state.window->text.size();
    if (from < 0) {
        state.sel_min = state.sel_max = std::min(state.sel_max, length);
        return;
    }
    state.sel_min = std::min<std::size_t>(static_cast<std::size_t>(from), length);
    state.sel_max = to < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(to), length);
    if (state.sel_max < state.sel_min) {
        std::swap(state.sel_min, state.sel_max);
    }
}

void Replace(HWND hwnd, RichEditState& state, const std::string& insert) {
    std::string text = state.window->text;
    // Gives each character an entry first, so the erase and insert below stay within the vector.
    state.colours.resize(text.size(), state.default_colour);
    const std::size_t from = std::min(state.sel_min, text.size());
    const std::size_t to = std::min(state.sel_max, text.size());
    // The selected text makes room for the new: with a limit of 10 and 3 of 8 characters selected,
    // 5 remain and 5 more fit. The inner min keeps the unsigned subtraction from wrapping when the
    // text is already over the limit.
    const std::size_t room = state.limit - std::min(state.limit, text.size() - (to - from));
    const std::string kept = insert.substr(0, std::min(insert.size(), room));
    // New characters take the format of the one before them.
    const COLORREF colour = from > 0 ? state.colours[from - 1] : state.default_colour;
    text.replace(from, to - from, kept);
    state.colours.erase(state.colours.begin() + static_cast<std::ptrdiff_t>(from),
                        state.colours.begin() + static_cast<std::ptrdiff_t>(to));
    state.colours.insert(state.colours.begin() + static_cast<std::ptrdiff_t>(from), kept.size(),
                         colour);
    StoreText(hwnd, text);
    state.sel_min = state.sel_max = from + kept.size();
}

COLORREF ColourOf(const CHARFORMATA& format) {
    return (format.dwEffects & CFE_AUTOCOLOR) ? kAutomatic : format.crTextColor;
}

// Only the colour is applied; a format without CFM_COLOR succeeds and changes nothing. With
// neither scope flag set, the colour becomes the default.
LRESULT SetFormat(RichEditState& state, WPARAM scope, const CHARFORMATA* format) {
    if (!format || !(format->dwMask & CFM_COLOR)) {
        return format ? TRUE : FALSE;
    }
    const COLORREF colour = ColourOf(*format);
    // Must run before the default changes, so that characters without an entry get the old
    // default.
    state.colours.resize(state.window->text.size(), state.default_colour);
    if (scope & SCF_ALL) {
        std::fill(state.colours.begin(), state.colours.end(), colour);
    } else if (scope & SCF_SELECTION) {
        std::fill(state.colours.begin() + static_cast<std::ptrdiff_t>(state.sel_min),
                  state.colours.begin() + static_cast<std::ptrdiff_t>(state.sel_max), colour);
    } else {
        state.default_colour = colour;
    }
    return TRUE;
}

std::string Selected(const RichEditState& state) {
    return state.window->text.substr(state.sel_min, state.sel_max - state.sel_min);
}

// Run offsets count from the start of the selection: for a selection of 4 to 7 with a new colour
// at 6 they are 0 and 2. Automatic is copied as black, so automatic and black neighbours share a
// run, unlike in Runs.
void Copy(RichEditState& state) {
    ClipboardText copy{Selected(state), {}};
    for (std::size_t i = state.sel_min; i < state.sel_max; ++i) {
        const COLORREF colour = i < state.colours.size() ? state.colours[i] : state.default_colour;
        const COLORREF shown = colour == kAutomatic ? 0 : colour;
        if (copy.colour_runs.empty() || copy.colour_runs.back().second != shown) {
            copy.colour_runs.emplace_back(i - state.sel_min, shown);
        }
    }
    TheDesktop().Clipboard() = std::move(copy);
}

LRESULT RichEditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    RichEditState& state = State(hwnd);
    switch (message) {
        case WM_NCCREATE: {
            const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
            // Sized after the default handling, to match the text the window has by then.
            state.colours.assign(state.window->text.size(), kAutomatic);
            return result;
        }
        case WM_SETTEXT:
            DefWindowProcA(hwnd, message, wParam, lParam);
            // New text drops all earlier colours and takes the current default.
            state.colours.assign(state.window->text.size(), state.default_colour);
            state.sel_min = state.sel_max = 0;
            return TRUE;
        case EM_EXSETSEL: {
            const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
            if (range) {
                Select(state, range->cpMin, range->cpMax);
            }
            return static_cast<LRESULT>(state.sel_max);
        }
        case EM_SETSEL:
            // The casts to LONG bring back negative positions, so 0 and -1 select everything.
            Select(state, static_cast<LONG>(wParam), static_cast<LONG>(lParam));
            return 0;
        case EM_EXGETSEL:
            if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) {
                *range =
                    CHARRANGE{static_cast<LONG>(state.sel_min), static_cast<LONG>(state.sel_max)};
            }
            return 0;
        case EM_GETSEL:
            // Each position is cut to 16 bits here; EM_EXGETSEL returns them as full LONGs.
            return MAKELRESULT(static_cast<WORD>(state.sel_min), static_cast<WORD>(state.sel_max));
        case EM_REPLACESEL:
            // A null text counts as empty and so deletes the selection.
            Replace(hwnd, state, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
            return 0;
        case EM_SETCHARFORMAT:
            return SetFormat(state, wParam, reinterpret_cast<const CHARFORMATA*>(lParam));
        case EM_GETCHARFORMAT: {
            auto* format = reinterpret_cast<CHARFORMATA*>(lParam);
            if (!format) {
                return 0;
            }
            // Reports the first selected character only, and the default colour when the position
            // is past the last entry.
            const COLORREF colour = wParam == SCF_DEFAULT || state.sel_min >= state.colours.size()
                                        ? state.default_colour
                                        : state.colours[state.sel_min];
            format->dwMask = CFM_COLOR;
            format->dwEffects = colour == kAutomatic ? CFE_AUTOCOLOR : 0;
            format->crTextColor = colour == kAutomatic ? 0 : colour;
            return format->dwMask;
        }
        case EM_HIDESELECTION:
            state.selection_hidden = wParam != 0;
            return 0;
        case EM_LIMITTEXT:
        case EM_EXLIMITTEXT:
            // The two messages carry the limit in different parameters. It applies to later
            // insertions and does not shorten existing text.
            state.limit = (message == EM_LIMITTEXT ? wParam : static_cast<WPARAM>(lParam));
            if (state.limit == 0) {
                state.limit = 0xFFFF;
            }
            return 0;
        case WM_COPY:
            Copy(state);
            return 0;
        case WM_CHAR:
            // Control characters such as backspace and Enter are ignored. The read-only style
            // blocks typing only; EM_REPLACESEL still changes the text.
            if (!(state.window->style & ES_READONLY) &&
                (static_cast<unsigned char>(wParam) >= 0x20)) {
                Replace(hwnd, state, std::string(1, static_cast<char>(wParam)));
            }
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// What a process's load of the module keeps: nothing but the fact.
struct RichEditLoad {};

}  // namespace

// The class is registered under the given process id, so each process that loads the module needs
// its own registration.
void RegisterRichEditClass(Desktop& desktop, DWORD process_id) {
    desktop.RegisterClass({RICHEDIT_CLASS10A, RichEditProcedure, 0, 0, 0, {}, process_id});
}

ModuleDefinition RichEditModule() {
    return ModuleDefinition{
        .file_name = "RICHED32.DLL", .make_state = [] {
            RegisterRichEditClass(CallingDesktop(), CallingProcess().Id());
            return PerProcessState{typeid(RichEditLoad), std::make_shared<RichEditLoad>()};
        }};
}

std::vector<ColourRun> RichEditRuns(const Desktop& desktop, HWND hwnd) {
    const Window* window = desktop.Find(hwnd);
    // The cast gives null for a window of another kind, which then yields an empty list, as a
    // missing window does.
    const auto* state = window && window->control
                            ? dynamic_cast<const RichEditState*>(window->control.get())
                            : nullptr;
    return state ? state->Runs() : std::vector<ColourRun>{};
}

}  // namespace hvw::win32
