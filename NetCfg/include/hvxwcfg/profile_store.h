#pragma once

// The profile store as the configuration page keeps it: the list of profile names under the
// Profiles key ("0" the current profile, "1".. the others, most recently current first), one
// key per profile with the configuration values, and the page's side of the list (its fields
// and its profile box). Operations are named as the page calls them; a null box means the page
// has no window. Registry writes and deletions that fail are not reported.

#include <optional>
#include <string>

#include "hvxwcfg/config_page_fields.h"

namespace hvxwcfg {

// The list's capacity from "MaxProfiles" (decimal text), read once at the page's first load:
// above kProfileNameSlots (a negative number included) gives kProfileNameSlots, a value above
// the current capacity raises it, anything else leaves it.
void ReadMaxProfiles(ConfigPageFields& fields);

// Fills the box and profileNames from the store (the page's first activation). An empty store
// gives the one entry profileName; otherwise profileName becomes the name stored as "0".
void LoadProfileList(ConfigPageFields& fields, ProfileBox& box);

// Deletes the keys of the profiles pushed out of the list, then writes the list, current
// profile first, and answers the current profile's key path for its values (none for a name
// that cannot have a key). profileName is cut to kMaxProfileNameLength first.
std::optional<std::string> SaveProfileList(ConfigPageFields& fields, ProfileBox* box);

// The user picked box.selected. With more than one entry: it becomes the current profile and
// its key's values are read over the fields; answers whether that happened. The caller has
// taken its controls into the fields first.
bool SelectProfile(ConfigPageFields& fields, ProfileBox& box);

enum class ProfileCommit {
    kUnchanged,  // the same name (without regard to case): nothing happened
    kRefused,    // a name that cannot have a key: profileName is oldName again, nothing else
    kSwitched,   // an existing profile became current and its values were read
    kAdded,      // a new name stands at the top, pending until a save
};

// The profile box lost the focus with profileName typed over oldName; the caller has taken its
// controls into the fields. A new name in a full list pushes the list's last entry out; its key
// is deleted by the next SaveProfileList, so an edit that is cancelled loses no profile.
ProfileCommit CommitProfileName(ConfigPageFields& fields, ProfileBox& box,
                                const std::string& oldName);

// Leaving the page with a new name pending: the selected entry goes to the top under
// profileName and nothing is pending any more.
void SettlePendingProfile(ConfigPageFields& fields, ProfileBox& box);

// profileNames from the box's entries, empty beyond its last entry.
void RefreshProfileNames(ConfigPageFields& fields, const ProfileBox& box);

enum class ConfigLoad {
    kOwnKey,      // the driver key (first load, or the same key again): keyPath is `key`
    kProfileKey,  // another key, a profile's: keyPath stays the driver key
};

// The store's part of the page's LoadConfigSettings: reads "MaxProfiles" at the first load and
// the configuration values of `key` (HKEY_LOCAL_MACHINE-relative).
ConfigLoad LoadConfigSettings(ConfigPageFields& fields, ProfileBox* box, const std::string& key);

enum ConfigSaveMode : int {
    kSaveToDriverKey = 0,  // the values to keyPath
    kSaveToProfile = 1,    // the list, then the values to the current profile's key
};

// The store's part of the page's SaveConfigSettings; answers whether the values were written.
// Applying them to the running driver is the page's.
bool SaveConfigSettings(ConfigPageFields& fields, ProfileBox* box, ConfigSaveMode mode);

}  // namespace hvxwcfg
