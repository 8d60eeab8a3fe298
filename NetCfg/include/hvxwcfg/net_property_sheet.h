#pragma once

// What the applet's framework asks of the configuration sheet a derived application creates:
// to run as its own modal sheet, to hand its pages to a host's add-page function, and to tell
// whether a host still shows pages it handed out.

#include "mfc/wnd.h"
#include "setupapi/setupapi.h"

class CNetPropertySheet : public CWnd {
  public:
    // The button that ended the sheet; -1 when it never appeared.
    virtual int DoModal() = 0;
    // One page handle per page to `add_page`, in tab order; its answers are not looked at.
    virtual void AddPagesTo(LPFNADDPROPSHEETPAGE add_page, LPARAM lparam) = 0;
    // Whether a window a host made of one of its pages is still there.
    virtual BOOL PagesShown() const = 0;
};
