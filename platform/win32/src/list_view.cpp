/*
 * Keeps the columns and rows of a list view control in memory and answers its LVM_ messages from
 * them. ListViewProcedure fetches the ListViewState of the window and reads or edits it in place,
 * with At turning an item index into a row or null. Changes made through SetState are told to the
 * parent, while inserts, deletions and clicks send their own notices through Notify. The same
 * state object supplies the text and the view by which the control is shown elsewhere.
 */
#include <algorithm>
#include <vector>

#include "controls.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

struct Column {
    std::string text;
    int width = 0;
    int format = LVCFMT_LEFT;
};

// The texts reach only as far as the highest subitem written so far, so a row can hold fewer or
// more texts than there are columns. Readers must check the size before they index.
struct Row {
    std::vector<std::string> texts;  // the item's, then its subitems'
    UINT state = 0;
    LPARAM param = 0;
    int image = 0;
};

class ListViewState final : public ControlState {
  public:
    std::vector<Column> columns;
    std::vector<Row> rows;
    // One slot for each list kind 0 to 2 that LVM_SETIMAGELIST accepts. The handles are only
    // stored and handed back here.
    HIMAGELIST images[3] = {0, 0, 0};

    // The headings form the first line and each row follows on its own line, marked with > when
    // selected. Columns Name and Size with a selected row a, 1 read as "Name | Size", then "> a |
    // 1".
    std::optional<std::string> Reading() const override {
        std::string text;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            text += (c ? " | " : "") + columns[c].text;
        }
        for (const Row& row : rows) {
            text += (row.state & LVIS_SELECTED) ? "\n> " : "\n  ";
            for (std::size_t c = 0; c < row.texts.size(); ++c) {
                text += (c ? " | " : "") + row.texts[c];
            }
        }
        return text;
    }
    std::vector<std::string> ItemTexts() const override {
        std::vector<std::string> texts;
        for (const Row& row : rows) {
            texts.push_back(row.texts.empty() ? std::string() : row.texts[0]);
        }
        return texts;
    }
    void FillView(const Desktop&, ControlView& view) const override {
        for (const Column& column : columns) {
            view.columns.push_back({column.text, column.width});
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            view.rows.push_back(rows[i].texts);
            // The first selected row wins: once the selection is 0 or more, later selected rows
            // leave it alone.
            if (view.selection < 0 && (rows[i].state & LVIS_SELECTED)) {
                view.selection = static_cast<int>(i);
            }
        }
    }
    // Returns null for -1 and for anything past the last row, which lets callers pass indexes from
    // messages unchecked. The pointer goes stale as soon as a row is inserted or erased.
    Row* At(int index) {
        return index >= 0 && index < static_cast<int>(rows.size())
                   ? &rows[static_cast<std::size_t>(index)]
                   : nullptr;
    }
};

// Grows the row on demand: with one text present, asking for subitem 3 makes four texts, and 1 and
// 2 stay empty. The subitem must not be negative.
std::string& TextSlot(Row& row, int subitem) {
    if (row.texts.size() <= static_cast<std::size_t>(subitem)) {
        row.texts.resize(static_cast<std::size_t>(subitem) + 1);
    }
    return row.texts[static_cast<std::size_t>(subitem)];
}

void Notify(HWND hwnd, UINT code, int item, UINT new_state, UINT old_state, LPARAM param,
            POINT point = {}) {
    // The header starts empty and goes to NotifyParent together with the code. The changed field
    // is LVIF_STATE whatever the code, and the subitem is 0.
    NMLISTVIEW notice{{}, item, 0, new_state, old_state, LVIF_STATE, point, param};
    NotifyParent(hwnd, code, notice.hdr);
}

// Replaces only the bits in the mask. A focused row (1) given value 2 with mask 2 ends at 3, but
// with mask 3 it ends at 2. False means that the row does not exist.
bool SetState(HWND hwnd, ListViewState& state, int index, UINT value, UINT mask) {
    Row* row = state.At(index);
    if (!row) {
        return false;
    }
    const UINT next = (row->state & ~mask) | (value & mask);
    // An unchanged state counts as success but sends no notice, so setting the same state twice
    // tells the parent once.
    if (next == row->state) {
        return true;
    }
    const UINT previous = row->state;
    // Stored before the notice goes out, so a parent that asks for the item while handling it gets
    // the new state. The row pointer is not used after Notify.
    row->state = next;
    Notify(hwnd, LVN_ITEMCHANGED, index, next, previous, row->param);
    return true;
}

// Copies just the fields named by the mask, and text only when the pointer is not null. State bits
// are merged here directly, without the notice that SetState sends.
void SetItem(Row& row, const LVITEMA& item) {
    if ((item.mask & LVIF_TEXT) && item.pszText) {
        TextSlot(row, item.iSubItem) = item.pszText;
    }
    // The parameter, image and state belong to the whole row, so a subitem can change nothing but
    // its text.
    if (item.iSubItem != 0) {
        return;
    }
    if (item.mask & LVIF_PARAM) {
        row.param = item.lParam;
    }
    if (item.mask & LVIF_IMAGE) {
        row.image = item.iImage;
    }
    if (item.mask & LVIF_STATE) {
        row.state = (row.state & ~item.stateMask) | (item.state & item.stateMask);
    }
}

// Gives -1 for the header. The first pixel below the header is row 0, and kListRowHeight pixels
// further down is row 1. The result can lie past the last row, so it must go through At.
int RowAt(LPARAM point) {
    const int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(point)));
    return y < kListViewHeaderHeight ? -1 : (y - kListViewHeaderHeight) / kListRowHeight;
}

// A click selects the item under the mouse alone, or nothing below the last item.
int ClickSelect(HWND hwnd, ListViewState& state, LPARAM point) {
    const int index = RowAt(point);
    // Row by row, SetState skips those whose bits already fit, so a click on the row that is
    // already the only selected one sends no LVN_ITEMCHANGED. An index of -1 matches no row and
    // clears them all.
    for (int i = 0; i < static_cast<int>(state.rows.size()); ++i) {
        SetState(hwnd, state, i, i == index ? (LVIS_SELECTED | LVIS_FOCUSED) : 0,
                 LVIS_SELECTED | LVIS_FOCUSED);
    }
    return state.At(index) ? index : -1;
}

// The search begins after start, so -1 covers the list from row 0. A row must meet every flag
// given; with flags 0 the next row is the answer. If rows 1 and 3 are selected, LVNI_SELECTED from
// 1 gives 3, and from 3 gives -1.
LRESULT Next(ListViewState& state, int start, LPARAM flags) {
    for (int i = start + 1; i < static_cast<int>(state.rows.size()); ++i) {
        const UINT row_state = state.rows[static_cast<std::size_t>(i)].state;
        if (((flags & LVNI_SELECTED) && !(row_state & LVIS_SELECTED)) ||
            ((flags & LVNI_FOCUSED) && !(row_state & LVIS_FOCUSED))) {
            continue;
        }
        return i;
    }
    return -1;
}

}  // namespace

LRESULT ListViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListViewState& state = StateOf<ListViewState>(hwnd);
    // Many item messages carry the row in wParam, so it is converted once here. LVM_INSERTITEMA,
    // LVM_SETITEMA and LVM_GETITEMA take the row from the iItem field instead.
    const int index = static_cast<int>(wParam);
    switch (message) {
        case LVM_INSERTCOLUMNA: {
            const auto& column = *reinterpret_cast<const LVCOLUMNA*>(lParam);
            // A position past the end appends: 5 with two columns present becomes 2, and that is
            // the index returned.
            const std::size_t at = std::min<std::size_t>(wParam, state.columns.size());
            state.columns.insert(state.columns.begin() + static_cast<std::ptrdiff_t>(at),
                                 Column{column.pszText ? column.pszText : "",
                                        (column.mask & LVCF_WIDTH) ? column.cx : 0,
                                        (column.mask & LVCF_FMT) ? column.fmt : LVCFMT_LEFT});
            return static_cast<LRESULT>(at);
        }
        case LVM_DELETECOLUMN:
            if (wParam >= state.columns.size()) {
                return FALSE;
            }
            state.columns.erase(state.columns.begin() + static_cast<std::ptrdiff_t>(wParam));
            return TRUE;
        case LVM_GETCOLUMNWIDTH:
            return wParam < state.columns.size() ? state.columns[wParam].width : 0;
        case LVM_INSERTITEMA: {
            const auto& item = *reinterpret_cast<const LVITEMA*>(lParam);
            // With three rows, an iItem of 1000 becomes 3 and a negative one becomes 0, so the
            // insert always has a valid place.
            const int at = std::clamp(item.iItem, 0, static_cast<int>(state.rows.size()));
            Row row;
            // The subitem is forced to 0 so that SetItem does not stop after the text but also
            // takes parameter, image and state.
            SetItem(row, LVITEMA{item.mask, at, 0, item.state, item.stateMask, item.pszText,
                                 item.cchTextMax, item.iImage, item.lParam});
            // Gives the row its first text even when the caller supplied none.
            TextSlot(row, 0);
            state.rows.insert(state.rows.begin() + at, row);
            Notify(hwnd, LVN_INSERTITEM, at, 0, 0, row.param);
            return at;
        }
        case LVM_SETITEMA: {
            const auto& item = *reinterpret_cast<const LVITEMA*>(lParam);
            Row* row = state.At(item.iItem);
            if (!row) {
                return FALSE;
            }
            SetItem(*row, item);
            return TRUE;
        }
        case LVM_SETITEMTEXTA: {
            const auto& item = *reinterpret_cast<const LVITEMA*>(lParam);
            Row* row = state.At(index);
            if (!row) {
                return FALSE;
            }
            // A null text empties the cell rather than leaving the old text in place.
            TextSlot(*row, item.iSubItem) = item.pszText ? item.pszText : "";
            return TRUE;
        }
        case LVM_GETITEMA:
        case LVM_GETITEMTEXTA: {
            auto& item = *reinterpret_cast<LVITEMA*>(lParam);
            Row* row = state.At(message == LVM_GETITEMA ? item.iItem : index);
            if (!row) {
                return message == LVM_GETITEMA ? FALSE : 0;
            }
            // A subitem that was never written reads as an empty text, not as an error.
            const std::string text = static_cast<std::size_t>(item.iSubItem) < row->texts.size()
                                         ? row->texts[static_cast<std::size_t>(item.iSubItem)]
                                         : std::string();
            const LRESULT copied = CopyText(text, item.pszText,
                                            static_cast<std::size_t>(std::max(0, item.cchTextMax)));
            if (message == LVM_GETITEMTEXTA) {
                return copied;
            }
            item.lParam = row->param;
            item.iImage = row->image;
            // The caller sees only the state bits it asked for; a stateMask of 0 yields 0.
            item.state = row->state & item.stateMask;
            return TRUE;
        }
        case LVM_DELETEITEM: {
            Row* row = state.At(index);
            if (!row) {
                return FALSE;
            }
            // Sent while the row is still in the list, so the parent can look it up and release
            // whatever its parameter stands for.
            Notify(hwnd, LVN_DELETEITEM, index, 0, 0, row->param);
            state.rows.erase(state.rows.begin() + index);
            return TRUE;
        }
        case LVM_DELETEALLITEMS:
            // One notice with item -1 stands for the whole list; no LVN_DELETEITEM follows for the
            // single rows.
            Notify(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0);
            state.rows.clear();
            return TRUE;
        case LVM_GETITEMCOUNT:
            return static_cast<LRESULT>(state.rows.size());
        case LVM_GETNEXTITEM:
            return Next(state, index, lParam);
        case LVM_SETITEMSTATE: {
            const auto& item = *reinterpret_cast<const LVITEMA*>(lParam);
            // Index -1 applies the change to all rows and succeeds even when the list is empty.
            if (index == -1) {
                for (int i = 0; i < static_cast<int>(state.rows.size()); ++i) {
                    SetState(hwnd, state, i, item.state, item.stateMask);
                }
                return TRUE;
            }
            return SetState(hwnd, state, index, item.state, item.stateMask) ? TRUE : FALSE;
        }
        case LVM_GETITEMSTATE: {
            Row* row = state.At(index);
            return row ? static_cast<LRESULT>(row->state & static_cast<UINT>(lParam)) : 0;
        }
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(state.rows.begin(), state.rows.end(),
                                 [](const Row& row) { return (row.state & LVIS_SELECTED) != 0; });
        case LVM_SETIMAGELIST: {
            if (wParam > 2) {
                return 0;
            }
            const HIMAGELIST previous = state.images[wParam];
            state.images[wParam] = static_cast<HIMAGELIST>(lParam);
            return static_cast<LRESULT>(previous);
        }
        case LVM_GETIMAGELIST:
            return wParam <= 2 ? static_cast<LRESULT>(state.images[wParam]) : 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(hwnd);
            // The selection changes before the click notice is sent, so a parent handling NM_CLICK
            // or NM_RCLICK finds the clicked row already selected. A click beside the rows is
            // reported with item -1.
            const int clicked = ClickSelect(hwnd, state, lParam);
            const POINT point{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                              static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
            const UINT code = message == WM_RBUTTONDOWN   ? NM_RCLICK
                              : message == WM_LBUTTONDOWN ? NM_CLICK
                                                          : NM_DBLCLK;
            Notify(hwnd, code, clicked, 0, 0, 0, point);
            return 0;
        }
        case WM_GETDLGCODE:
            // Asks a dialog to leave arrow keys and characters to the control instead of using
            // them for navigation.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
