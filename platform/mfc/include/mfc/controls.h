/*
 * Carries each call to the control as a message and converts the answer back, so the text,
 * selection and check state stay in the control and no copy here can go stale. Combo box calls
 * that pass a string go through one shared helper. Errors come back as the control's own negative
 * codes, such as CB_ERR and LB_ERR, which callers must test before using a result as an index.
 */
#pragma once

// The class library's wrappers of the standard controls: each is a CWnd whose calls send the
// control's messages, so a program subclasses a dialog's control with one of them.

#include "mfc/wnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

  public:
    // A count of 0 asks the control for its largest limit, not for an empty field.
    void LimitText(int count = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count)); }
    void SetLimitText(UINT count) { SendMessage(EM_LIMITTEXT, count); }
    void SetSel(int start, int end, BOOL no_scroll = FALSE);
    // Start is in the low word and end in the high word: a selection from 2 to 5 gives 0x00050002.
    // Positions above 65535 do not fit this form.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    void ReplaceSel(LPCSTR text, BOOL can_undo = FALSE);
    // The cast to BYTE stops a character above 0x7F, such as 0xB7, from being sign-extended where
    // char is signed. A zero character makes the typed text visible again.
    void SetPasswordChar(char character) {
        SendMessage(EM_SETPASSWORDCHAR, static_cast<BYTE>(character));
    }
    BOOL SetReadOnly(BOOL read_only = TRUE) {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, read_only));
    }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

  public:
    // 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state button.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Sets the pressed look only; the check mark is SetCheck's.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
    // Read from the window style, not by a message; the mask keeps the button's own low bits, so
    // 0x50010003 gives 3.
    UINT GetButtonStyle() const { return GetStyle() & 0xFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

  public:
    // A sorted box may place the text anywhere, so use the returned index, not the count, when
    // attaching item data.
    int AddString(LPCSTR text) { return Send(CB_ADDSTRING, 0, text); }
    // An index of -1 appends at the end, and the list is not sorted even if the box has the sort
    // style.
    int InsertString(int index, LPCSTR text) { return Send(CB_INSERTSTRING, index, text); }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // An index of -1 clears the selection, and the control then answers CB_ERR although nothing
    // failed.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // The terminator is not counted, so a buffer for the text needs one character more.
    int GetLBTextLen(int index) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    void GetLBText(int index, CString& text) const;
    // The search starts after the given item, with -1 for the whole list, and the entire text must
    // match apart from case.
    int FindStringExact(int start, LPCSTR text) const {
        return Send(CB_FINDSTRINGEXACT, start, text);
    }
    // Matches by prefix, unlike FindStringExact: "Auto" can select "Automatic".
    int SelectString(int start, LPCSTR text) { return Send(CB_SELECTSTRING, start, text); }
    // A stored value of -1 cannot be told from CB_ERR.
    ULONG_PTR GetItemData(int index) const {
        return static_cast<ULONG_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, ULONG_PTR data) {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    BOOL LimitText(int count) {
        return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(count)));
    }

  private:
    // The cast to WPARAM sign-extends the index, so -1 still reaches the control as -1.
    int Send(UINT message, int index, LPCSTR text) const {
        return static_cast<int>(
            SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

  public:
    int AddString(LPCSTR text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Returns how many items remain; those after the deleted one move down an index.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
    }
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

  public:
    // Returns the icon shown before, or 0 if there was none; nothing here destroys it.
    HICON SetIcon(HICON icon) { return static_cast<HICON>(SendMessage(STM_SETICON, icon)); }
    HICON GetIcon() const { return static_cast<HICON>(SendMessage(STM_GETICON)); }
};
