/*
 * Handles CB_ADDSTRING by copying the caller's string and giving the copy to the default window
 * procedure.
 */
#include "hvxwcfg/net_combo_box.h"

BEGIN_MESSAGE_MAP(CNetComboBox, CComboBox)
ON_MESSAGE(CB_ADDSTRING, OnAddString)
END_MESSAGE_MAP()

LRESULT CNetComboBox::OnAddString(WPARAM, LPARAM lParam) {
    const CString copy(reinterpret_cast<LPCSTR>(lParam));
    return DefWindowProc(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(copy)));
}
