#include <cstring>
#include <string_view>

#include "hvxwioc/hvxwioc.h"
#include "name_list.h"

namespace hvxwioc {
namespace {

// What the find functions' buffers hold, their NUL included.
constexpr std::size_t kBufferBytes = 256;

// The caller's text, read no further than its buffer; a null buffer reads as empty.
std::string_view Given(LPCSTR buffer) {
    return buffer ? std::string_view(buffer, strnlen(buffer, kBufferBytes - 1))
                  : std::string_view();
}

// Bounded by the buffer, whatever the length of the text: a device or registry may report more
// than the buffer holds.
void CopyInto(LPSTR buffer, std::string_view text) {
    if (!buffer) {
        return;
    }
    const std::size_t length = std::min(text.size(), kBufferBytes - 1);
    if (length != 0) {
        std::memmove(buffer, text.data(), length);
    }
    buffer[length] = '\0';
}

// Takes the list and frees it whatever comes of the search.
class OwnedList {
  public:
    OwnedList(LPSTR list, ULONG count, ULONG size, bool with_paths)
        : list_(list), adapters_(AdaptersOf(list, count, size, with_paths)) {}
    ~OwnedList() { MacFreeNames(list_); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    const std::vector<ListedAdapter>& Adapters() const { return adapters_; }

  private:
    LPSTR list_;
    std::vector<ListedAdapter> adapters_;
};

}  // namespace
}  // namespace hvxwioc

using hvxwioc::Given;
using hvxwioc::ListedAdapter;

BOOLEAN MacFindFirstMatch(LPSTR text) {
    if (!text) {
        return FALSE;
    }
    ULONG count = 0;
    ULONG size = 0;
    LPSTR names = MacGetNames(&count, &size);
    const hvxwioc::OwnedList list(names, count, size, false);
    const std::string_view wanted = Given(text);
    for (const ListedAdapter& adapter : list.Adapters()) {
        if (wanted.empty() || adapter.description.find(wanted) != std::string_view::npos) {
            hvxwioc::CopyInto(text, adapter.name);
            return TRUE;
        }
    }
    return FALSE;
}

BOOLEAN MacFindFirstMatchEx(LPSTR name, LPSTR description, LPSTR path, ULONG all) {
    ULONG count = 0;
    ULONG size = 0;
    LPSTR names = MacGetNamesEx(&count, &size, all);
    const hvxwioc::OwnedList list(names, count, size, true);
    const std::string_view wanted_name = Given(name);
    const std::string_view wanted_description = Given(description);
    for (const ListedAdapter& adapter : list.Adapters()) {
        const bool matches =
            !wanted_name.empty() ? adapter.name == wanted_name
            : wanted_description.empty()
                ? true
                : adapter.description.find(wanted_description) != std::string_view::npos;
        if (matches) {
            hvxwioc::CopyInto(name, adapter.name);
            hvxwioc::CopyInto(description, adapter.description);
            hvxwioc::CopyInto(path, adapter.path);
            return TRUE;
        }
    }
    return FALSE;
}
