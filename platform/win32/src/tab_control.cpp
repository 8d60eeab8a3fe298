/*
 * Implements the tab control as a window procedure over a per-window list of tabs and the index of
 * the selected one. Messages read or edit that state, and a mouse press picks a tab by its
 * position. The index is -1 exactly while the list is empty; insertion and deletion keep it within
 * the list. A click tells the parent about the change, while TCM_SETCURSEL does not.
 */
#include <vector>

#include "controls.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

struct Tab {
    std::string text;
    LPARAM param = 0;
    int image = -1;
};

class TabState final : public ControlState {
  public:
    std::vector<Tab> tabs;
    int selected = -1;

    // Two tabs A and B with the first selected read as "[A] | B".
    std::optional<std::string> Reading() const override {
        std::string text;
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            text += (i ? " | " : "") +
                    (static_cast<int>(i) == selected ? "[" + tabs[i].text + "]" : tabs[i].text);
        }
        return text;
    }
    std::vector<std::string> ItemTexts() const override {
        std::vector<std::string> texts;
        for (const Tab& tab : tabs) {
            texts.push_back(tab.text);
        }
        return texts;
    }
    void FillView(const Desktop&, ControlView& view) const override {
        view.items = ItemTexts();
        view.selection = selected;
    }
    // A negative index arrives as a huge unsigned one and gives null too. The pointer holds only
    // until the list changes.
    Tab* At(WPARAM index) { return index < tabs.size() ? &tabs[index] : nullptr; }
};

// Fields whose mask bit is clear keep their value, so this serves both a fresh tab and a partial
// update.
void Apply(Tab& tab, const TCITEMA& item) {
    if ((item.mask & TCIF_TEXT) && item.pszText) {
        tab.text = item.pszText;
    }
    if (item.mask & TCIF_PARAM) {
        tab.param = item.lParam;
    }
    if (item.mask & TCIF_IMAGE) {
        tab.image = item.iImage;
    }
}

}  // namespace

LRESULT TabControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TabState& state = StateOf<TabState>(hwnd);
    switch (message) {
        case TCM_INSERTITEMA: {
            // An index past the end appends.
            const std::size_t at = std::min<std::size_t>(wParam, state.tabs.size());
            Tab tab;
            Apply(tab, *reinterpret_cast<const TCITEMA*>(lParam));
            state.tabs.insert(state.tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
            // The first tab becomes the selection. Later, an insertion at or before the selected
            // tab moves the index along so that the same tab stays selected: inserting at 1 with 2
            // selected gives 3.
            if (state.selected < 0) {
                state.selected = 0;
            } else if (static_cast<int>(at) <= state.selected) {
                ++state.selected;
            }
            return static_cast<LRESULT>(at);
        }
        case TCM_SETITEMA:
            if (Tab* tab = state.At(wParam)) {
                Apply(*tab, *reinterpret_cast<const TCITEMA*>(lParam));
                return TRUE;
            }
            return FALSE;
        case TCM_GETITEMA: {
            Tab* tab = state.At(wParam);
            auto* item = reinterpret_cast<TCITEMA*>(lParam);
            if (!tab || !item) {
                return FALSE;
            }
            if (item->mask & TCIF_TEXT) {
                CopyText(tab->text, item->pszText, static_cast<std::size_t>(item->cchTextMax));
            }
            item->lParam = tab->param;
            item->iImage = tab->image;
            return TRUE;
        }
        case TCM_DELETEITEM:
            if (!state.At(wParam)) {
                return FALSE;
            }
            state.tabs.erase(state.tabs.begin() + static_cast<std::ptrdiff_t>(wParam));
            // Deleting the last of three tabs while it is selected selects index 1; deleting the
            // only tab gives -1.
            if (state.selected >= static_cast<int>(state.tabs.size())) {
                state.selected = static_cast<int>(state.tabs.size()) - 1;
            }
            return TRUE;
        case TCM_DELETEALLITEMS:
            state.tabs.clear();
            state.selected = -1;
            return TRUE;
        case TCM_GETITEMCOUNT:
            return static_cast<LRESULT>(state.tabs.size());
        case TCM_GETCURSEL:
            return state.selected;
        case TCM_SETCURSEL: {
            const int previous = state.selected;
            if (!state.At(wParam)) {
                return -1;
            }
            state.selected = static_cast<int>(wParam);
            return previous;
        }
        case WM_LBUTTONDOWN: {
            // The cast to SHORT keeps the sign of a position left of the window.
            const int x = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            const int index = x / kTabWidth;
            if (!state.At(static_cast<WPARAM>(index)) || index == state.selected) {
                return 0;
            }
            NMHDR notice{};
            // A nonzero answer from the parent keeps the old selection.
            if (NotifyParent(hwnd, TCN_SELCHANGING, notice)) {
                return 0;
            }
            // Stored before TCN_SELCHANGE goes out, so a parent that asks for the selection while
            // handling it gets the new tab.
            state.selected = index;
            NotifyParent(hwnd, TCN_SELCHANGE, notice);
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
