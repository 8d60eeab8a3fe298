#include "object_names.h"

#include "code_page.h"

namespace hvw::win32 {

// Every character of the code page lies in the basic plane: one UTF-16 unit each.
std::optional<std::u16string> ObjectNameOf(LPCSTR name) {
    if (name == nullptr || *name == '\0') {
        return std::nullopt;
    }
    std::u16string wide;
    for (; *name != '\0'; ++name) {
        wide.push_back(static_cast<char16_t>(FromCodePage(static_cast<BYTE>(*name))));
    }
    return wide;
}

std::optional<std::u16string> ObjectNameOf(LPCWSTR name) {
    if (name == nullptr || *name == u'\0') {
        return std::nullopt;
    }
    return std::u16string(name);
}

}  // namespace hvw::win32
