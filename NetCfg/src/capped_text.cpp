#include "capped_text.h"

#include <array>

#include "hvxwcfg/registry_keys.h"
#include "hvxwcfg/registry_values.h"

namespace hvxwcfg {

// Read whole and cut afterwards: a value longer than the cut would not fit a buffer of 127.
bool ReadCappedText(LPCSTR key, LPCSTR name, std::string& text) {
    std::array<CHAR, kRegTextBufferSize> buffer{};
    if (!ReadRegString(HKEY_LOCAL_MACHINE, key, name, buffer.data())) {
        return false;
    }
    text = std::string(buffer.data()).substr(0, kMaxReadTextLength);
    return true;
}

}  // namespace hvxwcfg
