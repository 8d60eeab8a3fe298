#pragma once

// The scanners' registry reads: keys opened for reading and closed on every path, subkeys by
// index, the marker value, and texts read into the fixed room the library gives them.

#include <cstddef>
#include <optional>
#include <string>

#include "win32/registry_api.h"

namespace hvxwioc {

// What the utilities read under HKEY_LOCAL_MACHINE; the scanners build paths below it.
inline constexpr std::size_t kTextRoom = 256;  // every text a scan reads, its NUL included

class ReadKey {
  public:
    ReadKey(HKEY parent, const std::string& path);
    ~ReadKey();
    ReadKey(const ReadKey&) = delete;
    ReadKey& operator=(const ReadKey&) = delete;

    explicit operator bool() const { return open_; }
    HKEY Handle() const { return key_; }

  private:
    HKEY key_ = 0;
    bool open_ = false;
};

// The subkey name at `index`, with room for 15 characters; none at the first error.
std::optional<std::string> SubkeyName(HKEY key, DWORD index);
// A subkey worth looking at: a name that begins with a decimal digit.
bool IsInstanceName(const std::string& name);
// The adapter marker "HVXWIOC", of any type and content.
bool HasMarker(HKEY key);
// The value as text, read into at most `room` bytes; none when it is missing or does not fit.
// The text ends at its first NUL or at the bytes the value holds, whichever comes first.
std::optional<std::string> ReadText(HKEY key, const char* value, std::size_t room = kTextRoom);

}  // namespace hvxwioc
