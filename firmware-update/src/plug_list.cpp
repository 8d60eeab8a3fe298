/*
 * Keeps plug records sorted by target, one for each target, and hands them out in that order
 * through a cursor that Next advances until it returns null. Pointers from Next are into the
 * vector, so a later insert or Clear can invalidate them.
 */
#include "romsmith/plug_list.h"

#include <algorithm>

namespace romsmith {

void CPlugList::Clear() {
    records_.clear();
    cursor_ = 0;
}

PlugRecord* CPlugList::Next() {
    if (cursor_ >= records_.size()) {
        return nullptr;
    }
    return &records_[cursor_++];
}

void CPlugList::MarkAllNew() {
    for (PlugRecord& record : records_) {
        record.status = PlugRecord::kNew;
    }
}

int CPlugList::AddPlug(DWORD target, DWORD code, DWORD length) {
    return Insert(PlugRecord{code, target, length, PlugRecord::kNew});
}

int CPlugList::Insert(const PlugRecord& record) {
    const auto at =
        std::lower_bound(records_.begin(), records_.end(), record.target,
                         [](const PlugRecord& r, DWORD target) { return r.target < target; });
    if (at != records_.end() && at->target == record.target) {
        *at = record;
        return 0;
    }
    // Taken before the insert, which invalidates the iterator. Appending behind existing records
    // gives 2; the first record of an empty list gives 1.
    const bool atEnd = at == records_.end() && !records_.empty();
    records_.insert(at, record);
    return atEnd ? 2 : 1;
}

}  // namespace romsmith
