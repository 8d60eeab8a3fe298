/*
 * Runs the combo box: a list of items, a selection and, unless the style is CBS_DROPDOWNLIST, a
 * child edit control that holds the field's text. The window procedure handles creation, text,
 * focus, mouse and keys itself and passes the rest to ListMessage, which answers the CB_ messages
 * and leaves unknown ones to the default procedure. The dropped list is no window of its own, just
 * a flag and rows worked out from the click position. Code that changes the selection has to
 * refresh the edit field as well, since the two are stored apart.
 */
#include "controls.h"
#include "item_list.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

// The id Windows gives the edit field of a combo box.
constexpr int kEditFieldId = 1001;

class ComboBoxState final : public ControlState {
  public:
    ItemList items;
    // Index of the chosen item, or -1 for none. It is passed to ItemList::At unchecked, so the
    // code counts on At giving null for -1.
    int selected = -1;
    // Stays 0 for a drop-down list, and that is how the rest of the code tells the two forms
    // apart.
    HWND edit = 0;
    bool dropped = false;

    // Shows the field's text followed by the list in braces; the field is the edit's text or,
    // without an edit, the selected item's.
    std::optional<std::string> Reading() const override {
        const std::string field = edit                 ? TextOf(edit)
                                  : items.At(selected) ? items.At(selected)->text
                                                       : std::string();
        return field + " {" + items.Reading(selected) + "}";
    }
    std::vector<std::string> ItemTexts() const override { return items.Texts(); }
    void FillView(const Desktop&, ControlView& view) const override {
        view.items = items.Texts();
        view.selection = selected;
        // The field shows what its edit holds, or the selected entry.
        view.text = edit ? TextOf(edit) : items.At(selected) ? items.At(selected)->text : "";
    }
};

bool HasEditField(HWND hwnd) {
    // The low two bits hold the combo box type; CBS_DROPDOWNLIST is 3, so the other values get an
    // edit field.
    return (TheDesktop().Find(hwnd)->style & 3) != CBS_DROPDOWNLIST;
}

void ShowSelectionInField(ComboBoxState& state) {
    // Without an edit there is nothing to update, as the field's text is then read from the
    // selected item on demand. With no selection the edit is emptied.
    if (state.edit) {
        const ListItem* item = state.items.At(state.selected);
        SendMessageA(state.edit, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(item ? item->text.c_str() : ""));
    }
}

// The user picked an item from the dropped list.
void Pick(HWND hwnd, ComboBoxState& state, int index) {
    // A pick on a closed list still announces the opening, so the parent gets CBN_DROPDOWN,
    // CBN_SELENDOK, CBN_CLOSEUP and, if the item is a new one, CBN_SELCHANGE, in that order.
    if (!state.dropped) {
        NotifyParentCommand(hwnd, CBN_DROPDOWN);
    }
    state.dropped = false;
    // Has to be worked out before the selection is overwritten.
    const bool changed = index != state.selected;
    state.selected = index;
    ShowSelectionInField(state);
    NotifyParentCommand(hwnd, CBN_SELENDOK);
    NotifyParentCommand(hwnd, CBN_CLOSEUP);
    if (changed) {
        NotifyParentCommand(hwnd, CBN_SELCHANGE);
    }
}

// Translates the edit's notifications into the combo box's own, so the parent hears from the combo
// box and not from its inner edit.
LRESULT FromEdit(HWND hwnd, WPARAM wParam) {
    switch (HIWORD(wParam)) {
        case EN_CHANGE:
            return NotifyParentCommand(hwnd, CBN_EDITCHANGE);
        case EN_UPDATE:
            return NotifyParentCommand(hwnd, CBN_EDITUPDATE);
        case EN_SETFOCUS:
            return NotifyParentCommand(hwnd, CBN_SETFOCUS);
        case EN_KILLFOCUS:
            return NotifyParentCommand(hwnd, CBN_KILLFOCUS);
        default:
            return 0;
    }
}

LRESULT ListMessage(HWND hwnd, ComboBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    // A lambda, so lParam is read as a string only by the messages that carry one; in others it is
    // a number or a buffer.
    const auto text = [&] { return std::string(reinterpret_cast<LPCSTR>(lParam)); };
    switch (message) {
        case CB_ADDSTRING:
            return state.items.Add(text(), (TheDesktop().Find(hwnd)->style & CBS_SORT) != 0);
        case CB_INSERTSTRING:
            return state.items.Insert(static_cast<int>(wParam), text());
        case CB_DELETESTRING: {
            const int index = static_cast<int>(wParam);
            const int left = state.items.Delete(index);
            // Keeps the selection on the same item: with item 3 selected, deleting item 1 makes it
            // 2, deleting item 3 makes it -1, and deleting item 5 leaves it. A negative result
            // means nothing was deleted.
            if (left >= 0 && state.selected >= index) {
                state.selected = state.selected == index ? -1 : state.selected - 1;
            }
            return left;
        }
        case CB_RESETCONTENT:
            state.items.Clear();
            state.selected = -1;
            if (state.edit) {
                SendMessageA(state.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
            }
            return CB_OKAY;
        case CB_GETCOUNT:
            return state.items.Count();
        case CB_GETCURSEL:
            return state.selected;
        case CB_SETCURSEL: {
            const int index = static_cast<int>(wParam);
            // An index without an item, such as -1, clears the selection and empties the edit
            // field.
            state.selected = state.items.At(index) ? index : -1;
            ShowSelectionInField(state);
            return state.selected == index ? index : CB_ERR;
        }
        case CB_GETLBTEXT: {
            const ListItem* item = state.items.At(static_cast<int>(wParam));
            if (!item) {
                return CB_ERR;
            }
            // The message carries no buffer size, so the whole text and its terminator are allowed
            // for; the caller must provide CB_GETLBTEXTLEN plus one bytes.
            return CopyText(item->text, reinterpret_cast<char*>(lParam), item->text.size() + 1);
        }
        case CB_GETLBTEXTLEN: {
            const ListItem* item = state.items.At(static_cast<int>(wParam));
            return item ? static_cast<LRESULT>(item->text.size()) : CB_ERR;
        }
        case CB_GETITEMDATA: {
            const ListItem* item = state.items.At(static_cast<int>(wParam));
            return item ? item->data : CB_ERR;
        }
        case CB_SETITEMDATA: {
            ListItem* item = state.items.At(static_cast<int>(wParam));
            if (!item) {
                return CB_ERR;
            }
            item->data = lParam;
            return CB_OKAY;
        }
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
            return state.items.Find(static_cast<int>(wParam), text(),
                                    message == CB_FINDSTRINGEXACT);
        case CB_SELECTSTRING: {
            const int index = state.items.Find(static_cast<int>(wParam), text(), false);
            // Without a match the old selection and field stay as they are.
            if (index >= 0) {
                state.selected = index;
                ShowSelectionInField(state);
            }
            return index;
        }
        case CB_LIMITTEXT:
            if (!state.edit) {
                return CB_ERR;
            }
            SendMessageA(state.edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_SETEDITSEL:
            if (!state.edit) {
                return CB_ERR;
            }
            // The end position is in the high word and is widened with its sign, so 0xFFFF reaches
            // the edit as -1, which selects to the end of the text.
            SendMessageA(state.edit, EM_SETSEL, LOWORD(static_cast<std::uintptr_t>(lParam)),
                         static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))));
            return TRUE;
        case CB_GETEDITSEL:
            return state.edit ? SendMessageA(state.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
        case CB_SHOWDROPDOWN:
            // The parent is told only when the state really changes; showing an open list again
            // sends nothing.
            if (wParam && !state.dropped) {
                NotifyParentCommand(hwnd, CBN_DROPDOWN);
            } else if (!wParam && state.dropped) {
                NotifyParentCommand(hwnd, CBN_CLOSEUP);
            }
            state.dropped = wParam != 0;
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return state.dropped ? TRUE : FALSE;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ComboBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ComboBoxState& state = StateOf<ComboBoxState>(hwnd);
    switch (message) {
        case WM_CREATE:
            if (HasEditField(hwnd)) {
                RECT rect;
                GetClientRect(hwnd, &rect);
                // The edit starts with the combo box's window text. Until this call returns
                // state.edit is 0, so WM_COMMAND ignores whatever the edit sends while it is being
                // created.
                state.edit = CreateWindowExA(0, WC_EDITA, TextOf(hwnd).c_str(),
                                             WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                                             rect.right, kComboFieldHeight, hwnd,
                                             static_cast<HMENU>(kEditFieldId), 0, nullptr);
            }
            return 0;
        case WM_SETTEXT:
            if (state.edit) {
                return SendMessageA(state.edit, WM_SETTEXT, wParam, lParam);
            }
            {
                // With no edit, setting the text means selecting the item that equals it; if there
                // is none, the selection is cleared and CB_ERR returned.
                const int index =
                    state.items.Find(-1, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", true);
                state.selected = index;
                return index >= 0 ? TRUE : CB_ERR;
            }
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            if (state.edit) {
                return SendMessageA(state.edit, message, wParam, lParam);
            }
            const ListItem* item = state.items.At(state.selected);
            const std::string text = item ? item->text : std::string();
            return message == WM_GETTEXTLENGTH
                       ? static_cast<LRESULT>(text.size())
                       : CopyText(text, reinterpret_cast<char*>(lParam), wParam);
        }
        case WM_COMMAND:
            if (state.edit && static_cast<HWND>(lParam) == state.edit) {
                return FromEdit(hwnd, wParam);
            }
            return 0;
        case WM_SETFOCUS:
            // The edit takes over the focus, and its EN_SETFOCUS comes back through FromEdit as
            // CBN_SETFOCUS. Sending that here too would tell the parent twice, so only a combo box
            // without an edit does it; WM_KILLFOCUS follows the same split.
            if (state.edit) {
                SetFocus(state.edit);
            } else {
                NotifyParentCommand(hwnd, CBN_SETFOCUS);
            }
            return 0;
        case WM_KILLFOCUS:
            if (!state.edit) {
                NotifyParentCommand(hwnd, CBN_KILLFOCUS);
            }
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            // The cast to SHORT keeps a position above the window negative.
            const int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            if (y < kComboFieldHeight) {
                SendMessageA(hwnd, CB_SHOWDROPDOWN, state.dropped ? FALSE : TRUE, 0);
                return 0;
            }
            // Rows start right below the field: a click at kComboFieldHeight + 2 * kListRowHeight
            // is row 2. Clicks past the last item find none and do nothing.
            const int row = (y - kComboFieldHeight) / kListRowHeight;
            if (state.items.At(row)) {
                Pick(hwnd, state, row);
            }
            return 0;
        }
        case WM_KEYDOWN: {
            const int step = wParam == VK_DOWN ? 1 : wParam == VK_UP ? -1 : 0;
            // The target must exist, so the arrows stop at both ends: down from -1 selects item 0,
            // up from item 0 changes nothing.
            if (step && state.items.At(state.selected + step)) {
                state.selected += step;
                ShowSelectionInField(state);
                NotifyParentCommand(hwnd, CBN_SELCHANGE);
            }
            return 0;
        }
        default:
            return ListMessage(hwnd, state, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
