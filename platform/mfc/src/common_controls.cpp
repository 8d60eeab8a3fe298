/*
 * Turns list view and rich edit operations into window messages. The list view methods fill a
 * zeroed record on the stack and pass its address; SendMessage returns only after the control has
 * answered, so the record need not outlive the call.
 */
#include "mfc/common_controls.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int sub_item) {
    LVCOLUMNA record{};
    record.mask = LVCF_FMT | LVCF_TEXT;
    record.fmt = format;
    record.pszText = const_cast<LPSTR>(heading);
    // A width or sub_item of -1 means not given: its mask bit stays off and the control ignores
    // the field.
    if (width != -1) {
        record.mask |= LVCF_WIDTH;
        record.cx = width;
    }
    if (sub_item != -1) {
        record.mask |= LVCF_SUBITEM;
        record.iSubItem = sub_item;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column),
                                        reinterpret_cast<LPARAM>(&record)));
}

int CListCtrl::InsertItem(int item, LPCSTR text) {
    LVITEMA record{};
    record.mask = LVIF_TEXT;
    record.iItem = item;
    record.pszText = const_cast<LPSTR>(text);
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&record)));
}

BOOL CListCtrl::SetItemText(int item, int sub_item, LPCSTR text) {
    LVITEMA record{};
    // The item index travels in wParam here, so the record needs only the sub-item and the text,
    // and no mask.
    record.iSubItem = sub_item;
    record.pszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(item),
                                         reinterpret_cast<LPARAM>(&record)));
}

CString CListCtrl::GetItemText(int item, int sub_item) const {
    // Takes up to 511 characters and a terminator. The zeroed buffer gives an empty string if the
    // control writes nothing.
    char buffer[512] = {};
    LVITEMA record{};
    record.iSubItem = sub_item;
    record.pszText = buffer;
    record.cchTextMax = sizeof buffer;
    SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&record));
    return CString(buffer);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    LVITEMA record{};
    // Only the bits set in mask change: a state of 0 with LVIS_SELECTED as the mask deselects the
    // item and leaves its focus alone.
    record.state = state;
    record.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                                         reinterpret_cast<LPARAM>(&record)));
}

BOOL CListCtrl::SetItemData(int item, ULONG_PTR data) {
    LVITEMA record{};
    record.mask = LVIF_PARAM;
    record.iItem = item;
    record.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&record)));
}

ULONG_PTR CListCtrl::GetItemData(int item) const {
    // The zeroed record makes a failed query return 0, the same as an item whose stored value is
    // 0.
    LVITEMA record{};
    record.mask = LVIF_PARAM;
    record.iItem = item;
    SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record));
    return static_cast<ULONG_PTR>(record.lParam);
}

void CRichEditCtrl::SetSel(LONG start, LONG end) {
    CHARRANGE range{start, end};
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}
