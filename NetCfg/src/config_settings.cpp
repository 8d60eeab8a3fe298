/*
 * Loads and saves the settings page's fields, either at the driver's own key or at the key of a
 * profile.
 */
#include "hvxwcfg/config_values.h"
#include "hvxwcfg/profile_key.h"
#include "hvxwcfg/profile_store.h"

namespace hvxwcfg {

ConfigLoad LoadConfigSettings(ConfigPageFields& fields, ProfileBox* box, const std::string& key) {
    const std::optional<std::string> driver_key = fields.keyPath;
    fields.keyPath = key;
    if (!driver_key) {
        ReadMaxProfiles(fields);
    }
    ReadConfigValues(key.c_str(), fields);
    // The first load adopts key as the driver's key. A later load from a different key only
    // borrows fields.keyPath for the read and then puts the driver's key back, so that kOwnKey
    // saves still go there.
    if (driver_key && !EqualNoCase(*driver_key, key)) {
        fields.keyPath = driver_key;
        return ConfigLoad::kProfileKey;
    }
    if (box) {
        fields.newProfilePending = FALSE;
    }
    return ConfigLoad::kOwnKey;
}

bool SaveConfigSettings(ConfigPageFields& fields, ProfileBox* box, ConfigSaveMode mode) {
    const std::optional<std::string> target =
        mode == kSaveToProfile ? SaveProfileList(fields, box) : fields.keyPath;
    if (target) {
        WriteConfigValues(target->c_str(), fields);
    }
    return target.has_value();
}

}  // namespace hvxwcfg
