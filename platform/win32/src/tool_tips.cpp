/*
 * Implements the tooltip control, which matches relayed mouse moves against a list of tools and
 * records a tip as a screen event. A move goes to Relay, which takes the first tool that covers
 * it, gets the text and passes it to Show. The index of the tool under the mouse keeps one stay
 * from producing a tip for each move. Since that index is a position in the list, deleting tools
 * clears it.
 */
#include <algorithm>
#include <vector>

#include "controls.h"
#include "win32/dialog_api.h"
#include "win32/ui_thread.h"
#include "win32/window_api.h"
#include "window_calls.h"
#include "window_lifecycle.h"

namespace hvw::win32 {
namespace {

struct Tool {
    UINT flags = 0;
    HWND hwnd = 0;  // the window told about the tool, and its owner
    UINT_PTR id = 0;
    RECT rect{};
    // The text is asked for when the tip is due, and the text field stays empty.
    bool callback = false;
    std::string text;
};

class ToolTipState final : public ControlState {
  public:
    std::vector<Tool> tools;
    bool active = true;
    std::optional<std::size_t> showing;  // the tool the mouse is over
};

// With TTF_IDISHWND the id is itself a window handle and that whole window is the tool. Otherwise
// the point must lie in the rectangle, whose right and bottom edges are outside: a right edge of
// 10 admits x = 9 but not 10.
bool Covers(const Tool& tool, const MSG& message) {
    if (tool.flags & TTF_IDISHWND) {
        return static_cast<HWND>(tool.id) == message.hwnd;
    }
    if (tool.hwnd != message.hwnd) {
        return false;
    }
    const LONG x = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(message.lParam)));
    const LONG y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(message.lParam)));
    return x >= tool.rect.left && x < tool.rect.right && y >= tool.rect.top && y < tool.rect.bottom;
}

// The tip's text: the tool's own, or what its window answers when asked.
std::string TextOf(HWND tooltip, const Tool& tool) {
    if (!tool.callback) {
        return tool.text;
    }
    TOOLTIPTEXTA notice{};
    notice.hdr = NMHDR{tooltip, tool.id, TTN_NEEDTEXTA};
    // The answering window may fill this buffer or point lpszText at a string of its own; both are
    // read the same way below.
    notice.lpszText = notice.szText;
    notice.uFlags = tool.flags;
    SendMessageA(tool.hwnd, WM_NOTIFY, static_cast<WPARAM>(tool.id),
                 reinterpret_cast<LPARAM>(&notice));
    // Null or a resource id counts as no text, and Relay then shows nothing.
    if (!notice.lpszText || IS_INTRESOURCE(notice.lpszText)) {
        return {};
    }
    return notice.lpszText;
}

void Show(HWND tooltip, const std::string& text) {
    Desktop& desktop = TheDesktop();
    WindowView view;
    view.handle = tooltip;
    view.kind = "tool tip";
    view.process = CurrentUiThread().ProcessName();
    view.title = text;
    desktop.Screen().Add({desktop.Clock().Now(), ScreenEvent::kShown, std::move(view)});
}

void Relay(HWND tooltip, ToolTipState& state, const MSG& message) {
    if (message.message != WM_MOUSEMOVE) {
        return;
    }
    const auto over = std::find_if(state.tools.begin(), state.tools.end(),
                                   [&](const Tool& tool) { return Covers(tool, message); });
    if (over == state.tools.end()) {
        // Forgetting the tool lets its tip show again when the mouse comes back.
        state.showing.reset();
        return;
    }
    const std::size_t index = static_cast<std::size_t>(over - state.tools.begin());
    if (state.showing == index || !state.active) {
        return;
    }
    // Marked before the text is asked for, so a tool with an empty answer is not asked again on
    // every move.
    state.showing = index;
    const std::string text = TextOf(tooltip, *over);
    if (!text.empty()) {
        Show(tooltip, text);
    }
}

Tool FromInfo(const TOOLINFOA& info) {
    Tool tool{info.uFlags, info.hwnd, info.uId, info.rect, false, {}};
    // Tested first because this marker is not a readable string. A resource id leaves the text
    // empty.
    if (info.lpszText == LPSTR_TEXTCALLBACKA) {
        tool.callback = true;
    } else if (info.lpszText && !IS_INTRESOURCE(info.lpszText)) {
        tool.text = info.lpszText;
    }
    return tool;
}

}  // namespace

LRESULT ToolTipProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ToolTipState& state = StateOf<ToolTipState>(hwnd);
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    // Window and id together identify a tool. This reads info, so it may run only after the null
    // check and only for messages whose lParam is a TOOLINFOA; TTM_RELAYEVENT passes a MSG
    // instead.
    const auto same = [&](const Tool& tool) {
        return tool.hwnd == info->hwnd && tool.id == info->uId;
    };
    switch (message) {
        case TTM_ADDTOOLA:
            if (!info) {
                return FALSE;
            }
            state.tools.push_back(FromInfo(*info));
            return TRUE;
        case TTM_DELTOOLA:
            if (info) {
                std::erase_if(state.tools, same);
                state.showing.reset();
            }
            return 0;
        case TTM_UPDATETIPTEXTA:
            if (info) {
                for (Tool& tool : state.tools) {
                    if (same(tool)) {
                        tool = FromInfo(*info);
                    }
                }
            }
            return 0;
        case TTM_GETTOOLCOUNT:
            return static_cast<LRESULT>(state.tools.size());
        case TTM_ACTIVATE:
            state.active = wParam != 0;
            return 0;
        case TTM_RELAYEVENT:
            if (const auto* relayed = reinterpret_cast<const MSG*>(lParam)) {
                Relay(hwnd, state, *relayed);
            }
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
