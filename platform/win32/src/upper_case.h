#pragma once

// Names the machine compares without regard to case (programs, modules, services, titles) in
// one case, ASCII letters folded as Windows folds them in these names.

#include <cctype>
#include <string>
#include <string_view>

namespace hvw::win32 {

inline std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

}  // namespace hvw::win32
