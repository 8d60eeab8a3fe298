#pragma once

// The bytes of a firmware image in memory, between the file readers and the flash programmer.

#include <array>
#include <cstddef>
#include <memory>

#include "win32/types.h"

namespace romsmith {

// A firmware image held as a list of address ranges, their bytes stored back to back in pages of
// 2048 bytes that are allocated as the image grows. Readers take it back in pieces that never
// cross a given address boundary (the flash programming unit).
class CFirmwareImage {
  public:
    static constexpr DWORD kPageSize = 2048;
    static constexpr WORD kPageCount = 256;
    // A new append is refused once this many pages are in use (about 200 KB).
    static constexpr WORD kAppendPageLimit = 100;
    // Range 0 of the table is never used.
    static constexpr WORD kRangeTableSize = 256;

    CFirmwareImage();
    ~CFirmwareImage();
    CFirmwareImage(const CFirmwareImage&) = delete;
    CFirmwareImage& operator=(const CFirmwareImage&) = delete;

    // Forgets every range and the execution address; frees no page.
    void Reset();
    // Frees the pages in use, then resets.
    void Clear();

    BOOL Append(const BYTE* bytes, DWORD address, WORD length);
    // Replaces bytes the image already holds; writes nothing unless every byte is held.
    BOOL Overwrite(const BYTE* bytes, DWORD address, WORD length);
    // The first range (or only `onlyRange` when not 0) holding the address, and where its byte is
    // stored.
    BOOL Locate(DWORD address, WORD* range, DWORD* position, WORD* page, DWORD* pageOffset,
                WORD onlyRange) const;

    // Starts reading at the first range again; returns the number of ranges.
    WORD Rewind();
    // The next piece: at most `maxLength` bytes of one range, ending at a multiple of `boundary`
    // (0: none). A null buffer skips the bytes.
    BOOL NextChunk(BYTE* buffer, DWORD* start, WORD* length, WORD maxLength, DWORD boundary);
    // How many pieces NextChunk yields with the same arguments.
    WORD ChunkCount(WORD maxLength, DWORD boundary) const;

    WORD RangeCount() const { return rangeCount_; }

    DWORD ExecutionAddress() const { return executionAddress_; }
    BOOL HasExecutionAddress() const { return executionPresent_; }
    void SetExecutionAddress(DWORD address) {
        executionAddress_ = address;
        executionPresent_ = TRUE;
    }
    void ClearExecutionAddress() { executionPresent_ = FALSE; }

  private:
    struct Range {
        WORD page = 0;
        DWORD offset = 0;
        DWORD length = 0;
        DWORD start = 0;
    };
    using Page = std::array<BYTE, kPageSize>;

    BOOL AllocatePage(WORD index);
    BOOL NextPage();
    BOOL StartRange(DWORD address);
    BOOL IsCovered(DWORD address, DWORD length) const;

    WORD writePage_ = 0;
    DWORD writeOffset_ = 0;
    WORD rangeCount_ = 0;
    WORD readPage_ = 0;
    DWORD readOffset_ = 0;
    WORD readRange_ = 1;
    DWORD readPosition_ = 0;
    std::unique_ptr<std::unique_ptr<Page>[]> pages_;
    std::unique_ptr<Range[]> ranges_;
    DWORD executionAddress_ = 0;
    BOOL executionPresent_ = FALSE;
};

}  // namespace romsmith
