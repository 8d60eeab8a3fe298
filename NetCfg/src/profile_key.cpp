/*
 * Decides which names can be a profile's registry key, builds the key's path and compares names
 * without regard to case.
 */
#include "hvxwcfg/profile_key.h"

#include <algorithm>
#include <cctype>

namespace hvxwcfg {

// A backslash would split the name into nested keys.
bool IsProfileName(std::string_view name) {
    return !name.empty() && name.find('\\') == std::string_view::npos;
}

// Refuses an overlong name instead of cutting it; callers that want it cut use CappedProfileName
// first.
std::optional<std::string> ProfileKeyPath(std::string_view name) {
    if (!IsProfileName(name) || name.size() > kMaxProfileNameLength) {
        return std::nullopt;
    }
    return std::string(kProfilesKey).append("\\").append(name);
}

std::string CappedProfileName(std::string_view name) {
    return std::string(name.substr(0, kMaxProfileNameLength));
}

// Only ASCII letters fold, as the registry folds key names.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace hvxwcfg
