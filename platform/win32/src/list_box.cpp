/*
 * Implements the list box control as a window procedure over an item list and a single selected
 * index. Messages from the program edit or query that state directly, while mouse and keyboard
 * input moves the selection and tells the parent, provided the window has LBS_NOTIFY. Changes made
 * by the program itself send no notification.
 */
#include "controls.h"
#include "item_list.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

class ListBoxState final : public ControlState {
  public:
    ItemList items;
    // Either -1 for no selection or the index of an item, so removing items has to adjust it.
    int selected = -1;

    std::optional<std::string> Reading() const override { return items.Reading(selected); }
    std::vector<std::string> ItemTexts() const override { return items.Texts(); }
    void FillView(const Desktop&, ControlView& view) const override {
        view.items = items.Texts();
        view.selection = selected;
    }
};

// The window must still exist, as the result of Find is used without a test.
bool Notifies(HWND hwnd) {
    return (TheDesktop().Find(hwnd)->style & LBS_NOTIFY) != 0;
}

// The high word of the point is y, read as signed. Rows count from item 0 at the top, so a y of
// two row heights plus one is row 2.
int RowAt(LPARAM point) {
    return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(point))) / kListRowHeight;
}

}  // namespace

LRESULT ListBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxState& state = StateOf<ListBoxState>(hwnd);
    // Read on demand, because lParam is a string pointer for only some of the messages.
    const auto text = [&] { return std::string(reinterpret_cast<LPCSTR>(lParam)); };
    switch (message) {
        case LB_ADDSTRING:
            return state.items.Add(text(), (TheDesktop().Find(hwnd)->style & LBS_SORT) != 0);
        case LB_INSERTSTRING:
            return state.items.Insert(static_cast<int>(wParam), text());
        case LB_DELETESTRING: {
            const int index = static_cast<int>(wParam);
            const int left = state.items.Delete(index);
            // Keeps the selection on the same item: with 3 selected, deleting 1 makes it 2, and
            // deleting 3 clears it. A failed delete returns -1 and changes nothing.
            if (left >= 0 && state.selected >= index) {
                state.selected = state.selected == index ? -1 : state.selected - 1;
            }
            return left;
        }
        case LB_RESETCONTENT:
            state.items.Clear();
            state.selected = -1;
            return 0;
        case LB_GETCOUNT:
            return state.items.Count();
        case LB_GETCURSEL:
            return state.selected;
        case LB_SETCURSEL: {
            const int index = static_cast<int>(wParam);
            // An index with no item, -1 included, clears the selection and returns LB_ERR.
            state.selected = state.items.At(index) ? index : -1;
            return state.selected == index ? index : LB_ERR;
        }
        case LB_GETSEL:
            // The second test keeps an index of -1 from counting as selected when nothing is.
            return static_cast<int>(wParam) == state.selected && state.selected >= 0 ? 1 : 0;
        case LB_GETTEXT: {
            const ListItem* item = state.items.At(static_cast<int>(wParam));
            if (!item) {
                return LB_ERR;
            }
            // The message carries no buffer size, so the sender must provide room for the text and
            // its terminating zero, using LB_GETTEXTLEN plus one.
            return CopyText(item->text, reinterpret_cast<char*>(lParam), item->text.size() + 1);
        }
        case LB_GETTEXTLEN: {
            const ListItem* item = state.items.At(static_cast<int>(wParam));
            return item ? static_cast<LRESULT>(item->text.size()) : LB_ERR;
        }
        case LB_GETITEMDATA: {
            const ListItem* item = state.items.At(static_cast<int>(wParam));
            return item ? item->data : LB_ERR;
        }
        case LB_SETITEMDATA: {
            ListItem* item = state.items.At(static_cast<int>(wParam));
            if (!item) {
                return LB_ERR;
            }
            item->data = lParam;
            return 0;
        }
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
            return state.items.Find(static_cast<int>(wParam), text(),
                                    message == LB_FINDSTRINGEXACT);
        case WM_GETDLGCODE:
            // Asks the dialog to leave arrow keys and characters to the list box instead of using
            // them for navigation.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            const int row = RowAt(lParam);
            // A click below the last item or on the row already selected changes nothing and is
            // not reported.
            if (state.items.At(row) && row != state.selected) {
                // Set before the parent is told, so that a handler asking for LB_GETCURSEL gets
                // the new row.
                state.selected = row;
                if (Notifies(hwnd)) {
                    NotifyParentCommand(hwnd, LBN_SELCHANGE);
                }
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            if (Notifies(hwnd)) {
                NotifyParentCommand(hwnd, LBN_DBLCLK);
            }
            return 0;
        case WM_SETFOCUS:
            if (Notifies(hwnd)) {
                NotifyParentCommand(hwnd, LBN_SETFOCUS);
            }
            return 0;
        case WM_KILLFOCUS:
            if (Notifies(hwnd)) {
                NotifyParentCommand(hwnd, LBN_KILLFOCUS);
            }
            return 0;
        case WM_KEYDOWN: {
            const int step = wParam == VK_DOWN ? 1 : wParam == VK_UP ? -1 : 0;
            const int next = state.selected + step;
            // With nothing selected, Down goes from -1 to item 0. Up at item 0 and Down at the
            // last item find no item and leave the selection where it is.
            if (step && state.items.At(next)) {
                state.selected = next;
                if (Notifies(hwnd)) {
                    NotifyParentCommand(hwnd, LBN_SELCHANGE);
                }
            }
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
