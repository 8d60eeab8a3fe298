/*
 * Translates method calls into window messages, packing the arguments into WPARAM and LPARAM and
 * casting the result back to the type the caller expects. The classes add no data of their own, so
 * ranges, items and formats live in the control and each getter asks it again.
 */
#pragma once

// The class library's wrappers of the common controls the programs use: progress bar, list
// view and rich edit, each a CWnd sending the control's messages.

#include "mfc/wnd.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

  public:
    // Both limits share one LPARAM, lower in the low word and upper in the high word, so each has
    // 16 bits: 0 to 100 is sent as 0x00640000, and -1 travels as 0xFFFF.
    void SetRange(short lower, short upper) {
        SendMessage(PBM_SETRANGE, 0,
                    MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
    }
    // The result is the position before the change, as it is for OffsetPos: from 10, OffsetPos(5)
    // moves to 15 and returns 10.
    int SetPos(int position) {
        return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position)));
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int delta) {
        return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
    }
    int SetStep(int step) {
        return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
    }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

  public:
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1,
                     int sub_item = -1);
    int InsertItem(int item, LPCSTR text);
    BOOL SetItemText(int item, int sub_item, LPCSTR text);
    CString GetItemText(int item, int sub_item) const;
    // Later items move down by one index, so a loop that deletes several should run from the
    // highest index to the lowest.
    BOOL DeleteItem(int item) {
        return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // The search begins after the given item: pass -1 to start at the top, then each result in
    // turn, until -1 says there are no more.
    int GetNextItem(int item, int flags) const {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item), flags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL SetItemState(int item, UINT state, UINT mask);
    // Only the bits named in the mask are meaningful in the answer.
    UINT GetItemState(int item, UINT mask) const {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
    }
    BOOL SetItemData(int item, ULONG_PTR data);
    ULONG_PTR GetItemData(int item) const;
    // Handles are integers in this code, so they pass as LPARAM without a reinterpret_cast. The
    // result is the list previously set for that kind.
    HIMAGELIST SetImageList(HIMAGELIST images, int kind) {
        return static_cast<HIMAGELIST>(
            SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), images));
    }
};

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)

  public:
    void SetSel(LONG start, LONG end);
    void ReplaceSel(LPCSTR text, BOOL can_undo = FALSE) {
        SendMessage(EM_REPLACESEL, can_undo, reinterpret_cast<LPARAM>(text));
    }
    // The structure goes by address and nothing here fills it in, so the caller must set cbSize
    // and the dwMask bits of the fields to apply.
    BOOL SetSelectionCharFormat(CHARFORMATA& format) {
        return static_cast<BOOL>(
            SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    BOOL SetDefaultCharFormat(CHARFORMATA& format) {
        return static_cast<BOOL>(
            SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
    }
    void HideSelection(BOOL hide, BOOL permanent) {
        SendMessage(EM_HIDESELECTION, hide, permanent);
    }
    // EM_EXLIMITTEXT takes the count in LPARAM, where CEdit's EM_LIMITTEXT takes it in WPARAM.
    void LimitText(LONG count = 0) { SendMessage(EM_EXLIMITTEXT, 0, count); }
    LONG GetTextLength() const { return GetWindowTextLength(); }
};
