/*
 * Sends the edit and combo box messages behind the wrappers' methods.
 */
#include "mfc/controls.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

void CEdit::SetSel(int start, int end, BOOL no_scroll) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    if (!no_scroll) {
        SendMessage(EM_SCROLLCARET);
    }
}

void CEdit::ReplaceSel(LPCSTR text, BOOL can_undo) {
    SendMessage(EM_REPLACESEL, can_undo, reinterpret_cast<LPARAM>(text));
}

void CComboBox::GetLBText(int index, CString& text) const {
    // An error is negative and gives an empty text. Otherwise the string is sized to length, the
    // message writes its terminator at the string's own end, and ReleaseBuffer sets the length
    // from what was written.
    const int length = GetLBTextLen(index);
    if (length < 0) {
        text.Empty();
        return;
    }
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text.GetBufferSetLength(length)));
    text.ReleaseBuffer();
}
