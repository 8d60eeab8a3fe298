#pragma once

// The AdapterNameList while a scan builds it: one block on the library's heap holding each
// adapter's texts with their NULs, grown by every text appended. An adapter goes in whole or not
// at all, so a block that cannot grow keeps the adapters completed before and the scan ends.

#include <cstddef>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace hvxwioc {

// The library's own heap; MacFreeNames gives a list back to it.
struct NameHeap {
    void* (*grow)(void* heap, void* block, std::size_t bytes);  // null when it cannot
    void (*release)(void* heap, void* block);
    void* heap = nullptr;  // what the two are given
};
NameHeap LibraryHeap();

class NameList {
  public:
    // Two texts per adapter, or three with the registry paths.
    explicit NameList(bool with_paths, NameHeap heap = LibraryHeap())
        : texts_per_adapter_(with_paths ? 3 : 2), heap_(heap) {}
    ~NameList();
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;

    bool WithPaths() const { return texts_per_adapter_ == 3; }
    // False, the list as it was, when the block cannot grow.
    bool AppendAdapter(std::string_view name, std::string_view description, std::string_view path);
    // Whether an adapter listed has this name, ignoring case; only the first `compared`
    // characters of both count when given.
    bool Lists(std::string_view name, std::size_t compared = std::string_view::npos) const;
    ULONG Count() const { return count_; }

    // The finished list with its closing empty text, handed to the caller; null with count and
    // size 0 when it holds no adapter.
    LPSTR Take(ULONG* count, ULONG* size);

  private:
    bool Reserve(std::size_t bytes);
    void Release();

    std::size_t texts_per_adapter_;
    NameHeap heap_;
    char* block_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    ULONG count_ = 0;
};

// One adapter of a finished list.
struct ListedAdapter {
    std::string_view name;
    std::string_view description;
    std::string_view path;  // empty in a list without paths
};

// The adapters of a list of `size` bytes, read no further than its size.
std::vector<ListedAdapter> AdaptersOf(LPCSTR list, ULONG count, ULONG size, bool with_paths);

}  // namespace hvxwioc
