/*
 * Switches the page to a profile picked from the list or typed by name, changing the box's entries
 * and the page's fields together. A typed name that matches an entry selects it; a new one goes on
 * top and stays pending until SettlePendingProfile makes it an ordinary entry or another profile
 * is chosen. The registry is only read here. A name pushed out of a full list is noted in
 * evictedProfiles, and SaveProfileList deletes its key later.
 */
#include <algorithm>
#include <string>

#include "hvxwcfg/config_values.h"
#include "hvxwcfg/profile_key.h"
#include "hvxwcfg/profile_store.h"

namespace hvxwcfg {
namespace {

// The profile's values over the page's; a name without a key of its own has none to read.
void LoadProfile(ConfigPageFields& fields) {
    if (const auto path = ProfileKeyPath(fields.profileName)) {
        ReadConfigValues(path->c_str(), fields);
    }
}

// The first entry equal to `name` without regard to case.
std::optional<std::size_t> FindEntry(const ProfileBox& box, const std::string& name) {
    const auto found =
        std::find_if(box.entries.begin(), box.entries.end(),
                     [&](const std::string& entry) { return EqualNoCase(entry, name); });
    if (found == box.entries.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - box.entries.begin());
}

void InsertAtTop(ProfileBox& box, const std::string& name) {
    box.entries.insert(box.entries.begin(), name);
}

// Where a new name goes: over a pending one, or on top with the old current name kept in the
// list (unless that was the last entry, just pushed out).
void PlaceNewName(ConfigPageFields& fields, ProfileBox& box, const std::string& oldName,
                  std::size_t selected) {
    // A pending name sits on top and is overwritten, so typing "A" and then "B" leaves just "B" in
    // the list.
    if (oldName.empty() || fields.newProfilePending) {
        if (box.entries.empty()) {
            InsertAtTop(box, fields.profileName);
        } else {
            box.entries.front() = fields.profileName;
        }
    } else if (selected == fields.maxProfiles - 1) {
        // The old name was in the last slot, which CommitProfileName has just removed, so there is
        // no entry to restore.
        InsertAtTop(box, fields.profileName);
    } else {
        if (selected < box.entries.size()) {
            // With entries A, B, C, selection 1 and old name B, the new name D gives D, A, B, C.
            box.entries[selected] = oldName;
        }
        InsertAtTop(box, fields.profileName);
    }
    box.selected = 0;
    fields.currentProfileIndex = 0;
    fields.newProfilePending = TRUE;
}

}  // namespace

bool SelectProfile(ConfigPageFields& fields, ProfileBox& box) {
    // A selection of -1 becomes a huge unsigned number and fails the range test below.
    const auto selected = static_cast<std::size_t>(box.selected);
    if (box.entries.size() < 2 || selected >= box.entries.size()) {
        return false;
    }
    fields.newProfilePending = FALSE;
    fields.profileName = box.entries[selected];
    fields.currentProfileIndex = box.selected;
    RefreshProfileNames(fields, box);
    LoadProfile(fields);
    return true;
}

ProfileCommit CommitProfileName(ConfigPageFields& fields, ProfileBox& box,
                                const std::string& oldName) {
    // Capped before any comparison, so the name that is listed is also one ProfileKeyPath accepts
    // by length.
    fields.profileName = CappedProfileName(fields.profileName);
    if (EqualNoCase(fields.profileName, oldName)) {
        // A change of case alone counts as none: "home" typed over "Home" goes back to "Home".
        fields.profileName = oldName;
        return ProfileCommit::kUnchanged;
    }
    if (!IsProfileName(fields.profileName)) {
        fields.profileName = oldName;
        return ProfileCommit::kRefused;
    }
    const std::size_t selected = box.selected < 0 ? 0 : static_cast<std::size_t>(box.selected);
    if (const auto existing = FindEntry(box, fields.profileName)) {
        box.selected = static_cast<int>(*existing);
        fields.currentProfileIndex = box.selected;
        fields.newProfilePending = FALSE;
        LoadProfile(fields);
        RefreshProfileNames(fields, box);
        return ProfileCommit::kSwitched;
    }
    // A pending name is replaced in place and needs no room, so nothing is evicted for it.
    if (!box.entries.empty() && box.entries.size() >= fields.maxProfiles &&
        !fields.newProfilePending) {
        fields.evictedProfiles.push_back(box.entries.back());
        box.entries.pop_back();
    }
    PlaceNewName(fields, box, oldName, selected);
    RefreshProfileNames(fields, box);
    return ProfileCommit::kAdded;
}

void SettlePendingProfile(ConfigPageFields& fields, ProfileBox& box) {
    if (!fields.newProfilePending || box.selected < 0) {
        return;
    }
    const auto selected = static_cast<std::size_t>(box.selected);
    if (selected < box.entries.size()) {
        // Erasing the selected entry first keeps the name from being listed twice once it is put
        // on top.
        box.entries.erase(box.entries.begin() + static_cast<std::ptrdiff_t>(selected));
    }
    InsertAtTop(box, fields.profileName);
    box.selected = 0;
    fields.newProfilePending = FALSE;
}

}  // namespace hvxwcfg
