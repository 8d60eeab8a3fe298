#pragma once

// Where the profile store lives and which names can have a key of their own in it.

#include <optional>
#include <string>
#include <string_view>

#include "hvxwcfg/config_values.h"

namespace hvxwcfg {

// Names are kept as long as a read gives them back, so that a saved name finds its key again.
inline constexpr std::size_t kMaxProfileNameLength = kMaxReadTextLength;

// Below HKEY_LOCAL_MACHINE: the list of names and one sub-key per profile.
inline constexpr const char* kProfilesKey = R"(Software\Halvex Corporation\HVW2410A\Profiles)";

// A name is used as one key name below the Profiles key: an empty one would be the Profiles key
// itself and a backslash would reach another key, so neither has a profile key.
bool IsProfileName(std::string_view name);

// The HKEY_LOCAL_MACHINE-relative key path of the profile `name`; none for a name that cannot
// have one (see IsProfileName) or longer than kMaxProfileNameLength.
std::optional<std::string> ProfileKeyPath(std::string_view name);

// The name as it is kept: at most kMaxProfileNameLength characters.
std::string CappedProfileName(std::string_view name);

// Names and key paths compare without regard to letter case, as the registry does.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace hvxwcfg
