#pragma once

// The entries of a list box or a combo box's list: texts with their item data, kept sorted when
// the control's style asks for it, and the lookups both controls answer.

#include <string>
#include <vector>

#include "win32/window_types.h"

namespace hvw::win32 {

struct ListItem {
    std::string text;
    LPARAM data = 0;
};

class ItemList {
  public:
    // The new item's index; `sorted` places it by text, any case, else at the end.
    int Add(std::string text, bool sorted);
    // At `index`, or at the end for -1; -1 when the index is past the end.
    int Insert(int index, std::string text);
    // The number left, or -1 for no such item.
    int Delete(int index);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    const ListItem* At(int index) const;
    ListItem* At(int index);
    // The first item after `start` (-1: from the top) whose text begins with, or equals, `text`
    // without regard to case, searching round to `start`; -1 when none.
    int Find(int start, const std::string& text, bool exact) const;
    // "a, [b], c" with the selected item in brackets.
    std::string Reading(int selected) const;
    std::vector<std::string> Texts() const;

  private:
    std::vector<ListItem> items_;
};

}  // namespace hvw::win32
