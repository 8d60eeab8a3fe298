#pragma once

// The configuration page's side of the profile store as its handlers call it, for the store's
// tests: the fields, the profile box and the user's actions on them.

#include <string>

#include "hvxwcfg/config_page_fields.h"
#include "hvxwcfg/profile_store.h"

namespace hvxwcfg {

struct ProfilePage {
    ConfigPageFields fields;
    ProfileBox box;

    // Loaded from the driver key, then shown for the first time.
    void Open(const std::string& driver_key) {
        LoadConfigSettings(fields, &box, driver_key);
        LoadProfileList(fields, box);
        box.selected = 0;
    }
    // The user typed `name` into the profile box and left it.
    ProfileCommit Type(const std::string& name) {
        const std::string old_name = fields.profileName;
        fields.profileName = name;
        return CommitProfileName(fields, box, old_name);
    }
    bool Pick(int entry) {
        box.selected = entry;
        return SelectProfile(fields, box);
    }
    // The sheet ended with OK.
    void Ok() {
        SaveConfigSettings(fields, &box, kSaveToDriverKey);
        SaveConfigSettings(fields, &box, kSaveToProfile);
    }
};

}  // namespace hvxwcfg
