/*
 * Moves the profile names between the registry, the page's fixed slots and the list box. In the
 * registry the value "0" names the current profile and "1" upward the others, so loading takes the
 * current name from slot 0. SaveProfileList writes from the slots, not from the box, so
 * RefreshProfileNames must follow each change to the box. ReadMaxProfiles affects only the loops
 * that run after it.
 */
#include <algorithm>
#include <string>

#include "capped_text.h"
#include "hvxwcfg/profile_key.h"
#include "hvxwcfg/profile_store.h"
#include "hvxwcfg/registry_numbers.h"
#include "hvxwcfg/registry_values.h"
#include "win32/registry_api.h"

namespace hvxwcfg {
namespace {

// The list's slots in use; a record with a larger capacity still has only 32 names.
UINT Slots(const ConfigPageFields& fields) {
    return std::min(fields.maxProfiles, kProfileNameSlots);
}

// A profile key holds values only, so one delete takes it.
void DeleteEvictedProfiles(ConfigPageFields& fields) {
    for (const std::string& name : fields.evictedProfiles) {
        if (const auto path = ProfileKeyPath(name)) {
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, path->c_str());
        }
    }
    // Cleared whether or not the deletes succeeded, so no key is tried a second time.
    fields.evictedProfiles.clear();
}

void MoveToTop(ProfileBox& box, std::size_t index, const std::string& name) {
    if (index < box.entries.size()) {
        box.entries.erase(box.entries.begin() + static_cast<std::ptrdiff_t>(index));
    }
    box.entries.insert(box.entries.begin(), name);
    box.selected = 0;
}

}  // namespace

void ReadMaxProfiles(ConfigPageFields& fields) {
    DWORD stored = 0;
    if (!ReadRegNumber(HKEY_LOCAL_MACHINE, kProfilesKey, "MaxProfiles", &stored)) {
        return;
    }
    // The stored number can raise the capacity but not lower it. From a capacity of 10, a stored 5
    // leaves 10, 20 gives 20 and 500 gives 32.
    if (stored > kProfileNameSlots) {
        fields.maxProfiles = kProfileNameSlots;
    } else if (stored > fields.maxProfiles) {
        fields.maxProfiles = stored;
    }
}

void RefreshProfileNames(ConfigPageFields& fields, const ProfileBox& box) {
    for (UINT i = 0; i < Slots(fields); ++i) {
        // Slots past the box's end are emptied, or removed names would be saved again.
        fields.profileNames[i] = i < box.entries.size() ? box.entries[i] : std::string();
    }
}

// Entries are appended, so the box should come in empty.
void LoadProfileList(ConfigPageFields& fields, ProfileBox& box) {
    for (UINT i = 0; i < Slots(fields); ++i) {
        std::string name;
        if (ReadCappedText(kProfilesKey, std::to_string(i).c_str(), name) && !name.empty()) {
            box.entries.push_back(name);
            fields.profileNames[i] = name;
        }
    }
    if (box.entries.empty()) {
        box.entries.push_back(fields.profileName);
        fields.profileNames[0] = fields.profileName;
    } else {
        fields.profileName = fields.profileNames[0];
    }
}

std::optional<std::string> SaveProfileList(ConfigPageFields& fields, ProfileBox* box) {
    DeleteEvictedProfiles(fields);
    fields.profileName = CappedProfileName(fields.profileName);
    UINT others = 0;
    for (UINT i = 0; i < Slots(fields); ++i) {
        const std::string& listed = fields.profileNames[i];
        if (listed.empty()) {
            continue;
        }
        const bool current = static_cast<int>(i) == fields.currentProfileIndex;
        if (current && i != 0 && box) {
            MoveToTop(*box, i, fields.profileName);
        }
        // With slots A, B, C and current index 2, this writes "1" = A, "2" = B and "0" = C.
        const std::string value_name = current ? "0" : std::to_string(++others);
        const std::string& name = current ? fields.profileName : listed;
        WriteRegString(HKEY_LOCAL_MACHINE, kProfilesKey, value_name.c_str(), name.c_str());
    }
    if (box) {
        // Waits until the loop is over, because the loop still reads the slots in their old order
        // after MoveToTop has changed the box.
        RefreshProfileNames(fields, *box);
    }
    fields.currentProfileIndex = 0;
    return ProfileKeyPath(fields.profileName);
}

}  // namespace hvxwcfg
