#pragma once

// Plug records: the places in an image that get card-specific bytes before it is programmed.

#include <cstddef>
#include <vector>

#include "win32/types.h"

namespace romsmith {

// A place in an image that receives a production-data record or the file name at update time.
struct PlugRecord {
    static constexpr DWORD kFileNameCode = 0xFFFFFFFF;

    enum Status : DWORD {
        kApplied = 0,
        kNew = 1,
        kRecordMissing = 2,
        kTargetMissing = 3,
        kLengthMismatch = 4,
    };

    DWORD code = 0;
    DWORD target = 0;
    DWORD length = 0;
    DWORD status = kNew;

    // Returns the previous status.
    DWORD SetStatus(DWORD newStatus) {
        const DWORD previous = status;
        status = newStatus;
        return previous;
    }
};

// The plug records of every file of one run, ascending by target address, one per target.
class CPlugList {
  public:
    void Clear();
    void Rewind() { cursor_ = 0; }
    // The record at the cursor (the cursor moves on), or null at the end.
    PlugRecord* Next();
    std::size_t Count() const { return records_.size(); }
    void MarkAllNew();
    // 0 replaced a record with the same target, 1 inserted, 2 appended at the end.
    int AddPlug(DWORD target, DWORD code, DWORD length);
    int Insert(const PlugRecord& record);

  private:
    std::vector<PlugRecord> records_;
    std::size_t cursor_ = 0;
};

}  // namespace romsmith
