/*
 * Builds and reads back one block of NUL-terminated texts, two or three per adapter, closed by an
 * empty text. AppendAdapter grows the block through Reserve, Take writes the closing NUL and
 * passes ownership to the caller, and AdaptersOf splits such a block into views again. Lists uses
 * that same reader on the unfinished block, which works because count and size are passed
 * separately.
 */
#include "name_list.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace hvxwioc {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 0x7F can have.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The text at `offset` up to its NUL or the end of the block, and the offset after it.
std::string_view TextAt(LPCSTR block, std::size_t size, std::size_t* offset) {
    // After a last text without a NUL the offset is one past the size; clamping it makes the next
    // text empty.
    const std::size_t start = std::min(*offset, size);
    const std::size_t length = strnlen(block + start, size - start);
    *offset = start + length + 1;
    return std::string_view(block + start, length);
}

}  // namespace

NameHeap LibraryHeap() {
    return {[](void*, void* block, std::size_t bytes) { return std::realloc(block, bytes); },
            [](void*, void* block) { std::free(block); }};
}

NameList::~NameList() {
    Release();
}

void NameList::Release() {
    if (block_) {
        heap_.release(heap_.heap, block_);
    }
    block_ = nullptr;
    size_ = capacity_ = 0;
    count_ = 0;
}

// A failed grow leaves the block as it was: the old pointer is kept, never overwritten by null.
bool NameList::Reserve(std::size_t bytes) {
    if (bytes <= capacity_) {
        return true;
    }
    // The block is null the first time, which realloc treats as a fresh allocation.
    void* grown = heap_.grow(heap_.heap, block_, bytes);
    if (!grown) {
        return false;
    }
    block_ = static_cast<char*>(grown);
    capacity_ = bytes;
    return true;
}

// Each adapter takes room for the list's closing text with it, so a list always ends.
bool NameList::AppendAdapter(std::string_view name, std::string_view description,
                             std::string_view path) {
    const std::size_t before = size_;
    const std::string_view texts[] = {name, description, path};
    for (std::size_t i = 0; i < texts_per_adapter_; ++i) {
        const std::size_t closing = i + 1 == texts_per_adapter_ ? 1 : 0;
        // For "0000" and "one" in a two-text list this asks for 5 bytes, then 10: 9 for the texts
        // and 1 for the closing NUL that Take writes without reserving.
        if (!Reserve(size_ + texts[i].size() + 1 + closing)) {
            size_ = before;
            return false;
        }
        if (!texts[i].empty()) {
            std::memcpy(block_ + size_, texts[i].data(), texts[i].size());
        }
        block_[size_ + texts[i].size()] = '\0';
        size_ += texts[i].size() + 1;
    }
    ++count_;
    return true;
}

bool NameList::Lists(std::string_view name, std::size_t compared) const {
    for (const ListedAdapter& adapter :
         AdaptersOf(block_, count_, static_cast<ULONG>(size_), WithPaths())) {
        if (SameIgnoringCase(adapter.name.substr(0, compared), name.substr(0, compared))) {
            return true;
        }
    }
    return false;
}

LPSTR NameList::Take(ULONG* count, ULONG* size) {
    LPSTR list = nullptr;
    if (count_ != 0) {
        block_[size_++] = '\0';
        list = block_;
        block_ = nullptr;
    }
    if (count) {
        *count = count_;
    }
    if (size) {
        *size = static_cast<ULONG>(list ? size_ : 0);
    }
    // A block handed over was detached above, so this only resets the fields; with no adapter
    // listed it frees whatever a failed append left allocated.
    Release();
    return list;
}

// The views point into the list, so they are valid only until it is freed.
std::vector<ListedAdapter> AdaptersOf(LPCSTR list, ULONG count, ULONG size, bool with_paths) {
    std::vector<ListedAdapter> adapters;
    std::size_t offset = 0;
    for (ULONG i = 0; list && i < count && offset < size; ++i) {
        ListedAdapter adapter;
        adapter.name = TextAt(list, size, &offset);
        adapter.description = TextAt(list, size, &offset);
        if (with_paths) {
            adapter.path = TextAt(list, size, &offset);
        }
        adapters.push_back(adapter);
    }
    return adapters;
}

}  // namespace hvxwioc
