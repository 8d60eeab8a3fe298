/*
 * Keeps a firmware image as address ranges whose bytes lie back to back in fixed-size pages.
 * Append fills the pages in call order and opens a new range where an address does not continue
 * the last one. NextChunk walks the same storage with its own cursor and hands out pieces, and
 * ChunkCount works out beforehand how many there will be. Overwrite patches bytes that are already
 * stored, finding them through Locate. Ranges are numbered from 1, so 0 can stand for "no
 * particular range". Call Rewind before each new reading pass.
 */
#include "romsmith/firmware_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace romsmith {

namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// Computed in 64 bits because a range may end exactly at 2^32, which a DWORD would turn into 0.
std::uint64_t EndOf(DWORD start, DWORD length) {
    return std::uint64_t{start} + length;
}

}  // namespace

CFirmwareImage::CFirmwareImage()
    : pages_(new std::unique_ptr<Page>[kPageCount]), ranges_(new Range[kRangeTableSize]) {
    Reset();
}

CFirmwareImage::~CFirmwareImage() {
    Clear();
}

// Forgets the ranges but keeps the pages, so the next image can fill them without allocating. Old
// bytes remain in them, but reads reach only what a range covers. Clear frees the pages first.
void CFirmwareImage::Reset() {
    writePage_ = 0;
    writeOffset_ = 0;
    rangeCount_ = 0;
    Rewind();
    executionPresent_ = FALSE;
}

void CFirmwareImage::Clear() {
    for (WORD i = 0; i < kPageCount; ++i) {
        pages_[i].reset();
    }
    Reset();
}

BOOL CFirmwareImage::AllocatePage(WORD index) {
    // A page kept by Reset is used again rather than allocated twice.
    if (!pages_[index]) {
        pages_[index].reset(new (std::nothrow) Page{});
        if (!pages_[index]) {
            return FALSE;
        }
    }
    writeOffset_ = 0;
    return TRUE;
}

// writePage_ moves only once the page exists, so a failed allocation leaves the write position
// unchanged.
BOOL CFirmwareImage::NextPage() {
    if (!AllocatePage(writePage_ + 1)) {
        return FALSE;
    }
    ++writePage_;
    return TRUE;
}

// The count goes up before the entry is stored, so entry 0 stays unused and a table of N entries
// holds N - 1 ranges. If the current page is just full, the range is recorded at offset kPageSize,
// and readers must carry that over to the next page.
BOOL CFirmwareImage::StartRange(DWORD address) {
    if (rangeCount_ + 1 >= kRangeTableSize) {
        return FALSE;
    }
    ++rangeCount_;
    ranges_[rangeCount_] = Range{writePage_, writeOffset_, 0, address};
    return TRUE;
}

// A FALSE result does not mean the image is unchanged: the range length grows with each copied
// piece, so bytes stored before a page could not be had stay in the image.
BOOL CFirmwareImage::Append(const BYTE* bytes, DWORD address, WORD length) {
    if (writePage_ >= kAppendPageLimit || length == 0) {
        return FALSE;
    }
    // A range running past the top of the address space would end at a wrapped address.
    if (EndOf(address, length) > kAddressSpace) {
        return FALSE;
    }
    if (rangeCount_ == 0) {
        if (!AllocatePage(0) || !StartRange(address)) {
            return FALSE;
        }
    } else {
        const Range& last = ranges_[rangeCount_];
        if (address != EndOf(last.start, last.length) && !StartRange(address)) {
            return FALSE;
        }
    }
    Range& range = ranges_[rangeCount_];
    DWORD done = 0;
    while (done < length) {
        if (writeOffset_ == kPageSize) {
            if (writePage_ + 1 >= kPageCount || !NextPage()) {
                return FALSE;
            }
        }
        const DWORD n = std::min<DWORD>(length - done, kPageSize - writeOffset_);
        std::memcpy(pages_[writePage_]->data() + writeOffset_, bytes + done, n);
        writeOffset_ += n;
        range.length += n;
        done += n;
    }
    return TRUE;
}

// Searches the ranges in the order they were opened, or just onlyRange if it is not 0, and reports
// the first that holds the address. Output pointers may be null and are left untouched when
// nothing is found.
BOOL CFirmwareImage::Locate(DWORD address, WORD* range, DWORD* position, WORD* page,
                            DWORD* pageOffset, WORD onlyRange) const {
    const WORD first = onlyRange != 0 ? onlyRange : 1;
    const WORD last = onlyRange != 0 ? onlyRange : rangeCount_;
    for (WORD k = first; k <= last && k <= rangeCount_; ++k) {
        const Range& r = ranges_[k];
        if (address < r.start || address - r.start >= r.length) {
            continue;
        }
        const DWORD pos = address - r.start;
        // The sum may pass the end of the range's first page. With r.offset at kPageSize - 1 and
        // pos 3 it is kPageSize + 2, which means the next page at offset 2.
        const std::uint64_t stored = std::uint64_t{r.offset} + pos;
        if (range)
            *range = k;
        if (position)
            *position = pos;
        if (page)
            *page = static_cast<WORD>(r.page + stored / kPageSize);
        if (pageOffset)
            *pageOffset = static_cast<DWORD>(stored % kPageSize);
        return TRUE;
    }
    return FALSE;
}

// The area may be spread over several ranges: each round skips what one range supplies and looks
// up the address after it. A length of 0 counts as covered.
BOOL CFirmwareImage::IsCovered(DWORD address, DWORD length) const {
    if (EndOf(address, length) > kAddressSpace) {
        return FALSE;
    }
    while (length > 0) {
        WORD range = 0;
        DWORD position = 0;
        if (!Locate(address, &range, &position, nullptr, nullptr, 0)) {
            return FALSE;
        }
        const DWORD supplied = ranges_[range].length - position;
        if (supplied >= length) {
            break;
        }
        address += supplied;
        length -= supplied;
    }
    return TRUE;
}

// Coverage is checked first, so a patch that does not fit changes nothing. Ranges may overlap,
// since Append does not prevent it, so the bytes go into every range that holds the address and
// the copies stay equal.
BOOL CFirmwareImage::Overwrite(const BYTE* bytes, DWORD address, WORD length) {
    if (!IsCovered(address, length)) {
        return FALSE;
    }
    const std::uint64_t end = EndOf(address, length);
    for (WORD k = 1; k <= rangeCount_; ++k) {
        const Range& r = ranges_[k];
        const std::uint64_t from = std::max<std::uint64_t>(r.start, address);
        const std::uint64_t to = std::min(EndOf(r.start, r.length), end);
        // from and to bound the part shared with this range. A patch of 0x20 bytes at 0x100 and a
        // range 0x80..0x110 share 0x100..0x110, so 16 bytes are copied here.
        if (from >= to) {
            continue;
        }
        WORD page = 0;
        DWORD offset = 0;
        Locate(static_cast<DWORD>(from), nullptr, nullptr, &page, &offset, k);
        DWORD source = static_cast<DWORD>(from - address);
        DWORD left = static_cast<DWORD>(to - from);
        while (left > 0) {
            if (offset == kPageSize) {
                ++page;
                offset = 0;
            }
            const DWORD n = std::min(left, kPageSize - offset);
            std::memcpy(pages_[page]->data() + offset, bytes + source, n);
            offset += n;
            source += n;
            left -= n;
        }
    }
    return TRUE;
}

WORD CFirmwareImage::Rewind() {
    readRange_ = 1;
    readPosition_ = 0;
    readPage_ = 0;
    readOffset_ = 0;
    return rangeCount_;
}

// A chunk stays within one range, since the next may start at another address, but it may join
// bytes from several pages. With a null buffer the cursor still moves on.
BOOL CFirmwareImage::NextChunk(BYTE* buffer, DWORD* start, WORD* length, WORD maxLength,
                               DWORD boundary) {
    if (start)
        *start = 0;
    if (length)
        *length = 0;
    if (rangeCount_ == 0) {
        return FALSE;
    }
    // An append refused right after opening a range can leave it empty: skip such ranges.
    while (readPosition_ >= ranges_[readRange_].length) {
        if (readRange_ >= rangeCount_) {
            return FALSE;
        }
        ++readRange_;
        readPosition_ = 0;
    }
    const Range& range = ranges_[readRange_];
    const DWORD first = range.start + readPosition_;
    DWORD taken = 0;
    while (taken < maxLength && readPosition_ < range.length) {
        if (readOffset_ == kPageSize) {
            ++readPage_;
            readOffset_ = 0;
        }
        DWORD n = std::min(
            {DWORD{maxLength} - taken, range.length - readPosition_, kPageSize - readOffset_});
        if (boundary != 0) {
            // Cuts the piece at the next multiple of boundary. With boundary 0x10000, a chunk
            // starting at 0xFFF0 takes at most 16 bytes, and the following one starts at 0x10000.
            n = std::min(n, boundary - (first + taken) % boundary);
        }
        if (buffer) {
            std::memcpy(buffer + taken, pages_[readPage_]->data() + readOffset_, n);
        }
        taken += n;
        readOffset_ += n;
        readPosition_ += n;
        if (boundary != 0 && (first + taken) % boundary == 0) {
            break;
        }
    }
    if (start)
        *start = first;
    if (length)
        *length = static_cast<WORD>(taken);
    return TRUE;
}

// Must split ranges by the same rules as NextChunk, or the count will not match the chunks
// delivered. Page ends play no part, because NextChunk reads across them.
WORD CFirmwareImage::ChunkCount(WORD maxLength, DWORD boundary) const {
    if (maxLength == 0) {
        return 0;
    }
    WORD count = 0;
    for (WORD k = 1; k <= rangeCount_; ++k) {
        const Range& r = ranges_[k];
        DWORD position = 0;
        while (position < r.length) {
            DWORD n = std::min<DWORD>(maxLength, r.length - position);
            if (boundary != 0) {
                n = std::min(n, boundary - (r.start + position) % boundary);
            }
            position += n;
            ++count;
        }
    }
    return count;
}

}  // namespace romsmith
