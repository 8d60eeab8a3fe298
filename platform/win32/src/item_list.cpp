/*
 * Keeps the ordered entries behind the list controls and answers lookups by index or text. Texts
 * are compared without regard to case, both when placing a sorted entry and when searching. Bad
 * indexes are reported as -1 or null.
 */
#include "item_list.h"

#include <cctype>

namespace hvw::win32 {
namespace {

// Where one text begins the other, the shorter sorts first.
int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int ItemList::Add(std::string text, bool sorted) {
    std::size_t at = items_.size();
    if (sorted) {
        at = 0;
        // Passing over equal texts puts a new one after them: "b" added to "a", "B", "c" lands at
        // index 2.
        while (at < items_.size() && CompareNoCase(items_[at].text, text) <= 0) {
            ++at;
        }
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), ListItem{std::move(text), 0});
    return static_cast<int>(at);
}

int ItemList::Insert(int index, std::string text) {
    if (index < 0) {
        index = Count();
    }
    if (index > Count()) {
        return -1;
    }
    items_.insert(items_.begin() + index, ListItem{std::move(text), 0});
    return index;
}

int ItemList::Delete(int index) {
    if (index < 0 || index >= Count()) {
        return -1;
    }
    items_.erase(items_.begin() + index);
    return Count();
}

const ListItem* ItemList::At(int index) const {
    return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

// The pointer is good only until entries are next added or removed.
ListItem* ItemList::At(int index) {
    return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

int ItemList::Find(int start, const std::string& text, bool exact) const {
    const int count = Count();
    if (count == 0) {
        return -1;
    }
    // Starting from the last item makes the first step wrap to index 0.
    if (start < 0 || start >= count) {
        start = count - 1;
    }
    for (int step = 1; step <= count; ++step) {
        // The start item itself is tried last: with three items and start 1, the order is 2, 0, 1.
        const int at = (start + step) % count;
        const std::string& item = items_[static_cast<std::size_t>(at)].text;
        // A prefix search cuts the item to the length of the text, so an empty text matches the
        // first item tried.
        const std::string head = exact ? item : item.substr(0, text.size());
        if (CompareNoCase(head, text) == 0) {
            return at;
        }
    }
    return -1;
}

std::string ItemList::Reading(int selected) const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        const std::string& item = items_[static_cast<std::size_t>(i)].text;
        text += i == selected ? "[" + item + "]" : item;
    }
    return text;
}

std::vector<std::string> ItemList::Texts() const {
    std::vector<std::string> texts;
    for (const ListItem& item : items_) {
        texts.push_back(item.text);
    }
    return texts;
}

}  // namespace hvw::win32
