#pragma once

// CNetComboBox: the combo box of the pages; an added item's text is copied before the control
// takes it, otherwise it adds items as a plain combo box does.

#include "mfc/controls.h"

class CNetComboBox : public CComboBox {
  protected:
    LRESULT OnAddString(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
