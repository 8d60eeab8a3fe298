#pragma once

// The configuration page's fields that the profile store reads and writes, as a plain record,
// and the profile box's entries beside them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace hvxwcfg {

// The page keeps at most this many profile names, whatever "MaxProfiles" says.
inline constexpr UINT kProfileNameSlots = 32;

// Values at construction are the page's.
struct ConfigPageFields {
    // HKEY_LOCAL_MACHINE-relative path of the adapter's driver key; none before the first load.
    std::optional<std::string> keyPath;
    UINT channel = 11;
    int rateIndex = 5;
    int powerSaveIndex = 0;
    int networkTypeIndex = 1;
    std::string profileName = "Default";
    std::string ssid = "ANY";
    std::string stationName = "ZIRCA-CE";
    BOOL newProfilePending = FALSE;
    // The profile list as the store sees it; empty beyond the list.
    std::array<std::string, kProfileNameSlots> profileNames{};
    int currentProfileIndex = 0;
    // The channel bounds a read channel is clamped into.
    UINT firstChannel = 1;
    UINT lastChannel = 14;
    UINT maxProfiles = 5;
    // Profiles pushed out of a full list since the last save; their keys go with the next one.
    std::vector<std::string> evictedProfiles;
};

// The entries of the page's profile box (top entry: the current profile after a commit) and
// its selected entry, -1 for none.
struct ProfileBox {
    std::vector<std::string> entries;
    int selected = -1;
};

}  // namespace hvxwcfg
