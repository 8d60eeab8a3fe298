#pragma once

// Plain stand-ins for the two controls CCardAdapter fills, until the class library's list box
// and progress bar take their place: the few calls it makes of each.

#include "win32/types.h"

namespace romsmith {

// The adapter list: texts added in order, each with a number of the caller's.
class AdapterListBox {
  public:
    virtual ~AdapterListBox() = default;
    // The new item's position.
    virtual int AddString(const char* text) = 0;
    virtual int SetItemData(int index, DWORD data) = 0;
};

class ProgressBar {
  public:
    virtual ~ProgressBar() = default;
    virtual void SetRange(short lower, short upper) = 0;
    virtual int SetPos(int position) = 0;
};

}  // namespace romsmith
