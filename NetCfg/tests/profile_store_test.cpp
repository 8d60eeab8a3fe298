/*
 * Drives the profile store through a page's life on a test registry and checks the box, the page's
 * fields, the stored list and the profiles' keys against each other. A test first seeds the
 * registry, then opens the page, then types or picks names; the profile list and keys change at
 * Ok, which writes the driver key before the profile. The rules for the list's order and for names
 * pushed out run as a table through one parameterised test. The tests after it cover loading, the
 * capacity and the values a save copies between the keys.
 */
#include "hvxwcfg/profile_store.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hvxwcfg/profile_key.h"
#include "profile_page.h"
#include "registry_fixture.h"

namespace hvxwcfg {
namespace {

using Names = std::vector<std::string>;

// The test registry takes full paths with the root's name, while the store's own functions take
// paths below the root.
const std::string kProfiles = std::string(R"(HKEY_LOCAL_MACHINE\)") + kProfilesKey;

class ProfileStoreTest : public RegistryFixture {
  protected:
    // Writes the list alone: the names have no keys of their own yet. The name stored as "0" is
    // the current profile.
    void StoreList(const Names& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            registry.PutString(kProfiles, std::to_string(i), names[i]);
        }
    }
    // Each profile's key as a save leaves it, its SSID telling them apart.
    void StoreProfiles(const Names& names) {
        StoreList(names);
        for (const std::string& name : names) {
            registry.PutString(kProfiles + '\\' + name, "ProfileName", name);
            registry.PutString(kProfiles + '\\' + name, "SSID", "net-" + name);
        }
    }
    // "0", "1", ... as far as they go.
    Names StoredList() const {
        // Reading ends at the first missing number, so names beyond a gap are not returned. An
        // empty name is a stored value and does not end it.
        Names names;
        for (int i = 0;; ++i) {
            const auto value = registry.GetValue(kProfiles, std::to_string(i));
            if (!value) {
                return names;
            }
            // The stored data includes the terminating zero, which is dropped here; the value must
            // therefore hold at least one byte.
            names.emplace_back(value->data.begin(), value->data.end() - 1);
        }
    }
    bool HasKey(const std::string& name) const {
        return registry.KeyExists(kProfiles + '\\' + name);
    }
    // "<missing>" keeps an absent value apart from one stored as an empty text.
    std::string ProfileText(const std::string& name, const char* value) const {
        const auto stored = registry.GetValue(kProfiles + '\\' + name, value);
        return stored ? std::string(stored->data.begin(), stored->data.end() - 1) : "<missing>";
    }

    ProfilePage page;
};

// Exactly the default capacity, so one more name has to push one out. It must be defined before
// kListCases, which copies it while being initialised.
const Names kFive = {"P1", "P2", "P3", "P4", "P5"};

// A row seeds the stored profiles, opens the page and runs the actions. box and list differ where
// the actions end without a save.
struct ListCase {
    const char* name;
    Names stored;  // profiles with keys, "0" first
    std::function<void(ProfilePage&)> actions;
    Names box;          // the box's entries after the actions
    Names list;         // the stored list after the actions
    Names with_key;     // profiles whose keys exist afterwards
    Names without_key;  // and those whose keys do not
};

// Google Test finds this by the type's namespace and prints the row's name in a failure instead of
// its raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

const ListCase kListCases[] = {
    {"FreshSystemShowsDefaultAndOkWritesIt",
     {},
     [](ProfilePage& p) { p.Ok(); },
     {"Default"},
     {"Default"},
     {"Default"},
     {}},
    {"PickingAProfileMakesItFirstAtTheSave",
     {"A", "B", "C"},
     [](ProfilePage& p) {
         EXPECT_TRUE(p.Pick(2));
         p.Ok();
     },
     {"C", "A", "B"},
     {"C", "A", "B"},
     {"A", "B", "C"},
     {}},
    {"ANewNameGoesOnTop",
     {"A", "B"},
     [](ProfilePage& p) {
         EXPECT_EQ(p.Type("New"), ProfileCommit::kAdded);
         EXPECT_TRUE(p.fields.newProfilePending);
         p.Ok();
     },
     {"New", "A", "B"},
     {"New", "A", "B"},
     {"New", "A", "B"},
     {}},
    {"ANewNameInAFullListPushesOutTheLastAtTheSave",
     kFive,
     [](ProfilePage& p) {
         // The box becomes New, P1 to P4 at once, but P5's key goes at the save; the next row
         // leaves out Ok and keeps it.
         p.Type("New");
         p.Ok();
     },
     {"New", "P1", "P2", "P3", "P4"},
     {"New", "P1", "P2", "P3", "P4"},
     {"New", "P1", "P4"},
     {"P5"}},
    {"ANewNameThatIsNotSavedLosesNoProfile",
     kFive,
     [](ProfilePage& p) { p.Type("New"); },
     {"New", "P1", "P2", "P3", "P4"},
     kFive,
     kFive,
     {"New"}},
    {"ASecondNameReplacesThePendingOne",
     kFive,
     [](ProfilePage& p) {
         // D has already pushed P5 out. E takes D's place instead of going above it, so P4 stays
         // and D never gets a key.
         p.Type("D");
         EXPECT_EQ(p.Type("E"), ProfileCommit::kAdded);
         p.Ok();
     },
     {"E", "P1", "P2", "P3", "P4"},
     {"E", "P1", "P2", "P3", "P4"},
     {"E", "P4"},
     {"D", "P5"}},
    {"TheCurrentProfileAsTheLastEntryIsPushedOut",
     kFive,
     [](ProfilePage& p) {
         // P5 becomes current but keeps its place at the end until a save, so the new name pushes
         // it out all the same.
         p.Pick(4);
         p.Type("New");
         p.Ok();
     },
     {"New", "P1", "P2", "P3", "P4"},
     {"New", "P1", "P2", "P3", "P4"},
     {"New", "P4"},
     {"P5"}},
    {"TheOldNameStaysWhereItWas",
     {"A", "B", "C"},
     [](ProfilePage& p) {
         p.Pick(1);
         p.Type("New");
         p.Ok();
     },
     {"New", "A", "B", "C"},
     {"New", "A", "B", "C"},
     {"New", "A", "B", "C"},
     {}},
    {"PushedOutTwiceBeforeASave",
     kFive,
     [](ProfilePage& p) {
         // N1 pushes out P5 and N2 pushes out P4. The save deletes both keys, and N1 stays in the
         // list without a key, since it was never current at a save.
         p.Type("N1");
         p.Pick(1);  // ends the pending name
         p.Type("N2");
         p.Ok();
     },
     {"N2", "N1", "P1", "P2", "P3"},
     {"N2", "N1", "P1", "P2", "P3"},
     {"N2", "P3"},
     {"N1", "P4", "P5"}},
    {"AnExistingNameWithoutRegardToCaseSwitches",
     {"Home", "Work"},
     [](ProfilePage& p) {
         // The stored spelling wins over the typed one, and the entry keeps its place until the
         // save moves it to the front.
         EXPECT_EQ(p.Type("WORK"), ProfileCommit::kSwitched);
         EXPECT_EQ(p.fields.profileName, "Work");
         EXPECT_EQ(p.fields.ssid, "net-Work");
         EXPECT_EQ(p.box.selected, 1);
         EXPECT_FALSE(p.fields.newProfilePending);
         p.Ok();
     },
     {"Work", "Home"},
     {"Work", "Home"},
     {"Home", "Work"},
     {}},
    {"TheSameNameInOtherLettersChangesNothing",
     {"Home", "Work"},
     [](ProfilePage& p) {
         EXPECT_EQ(p.Type("HOME"), ProfileCommit::kUnchanged);
         EXPECT_EQ(p.fields.profileName, "Home");
     },
     {"Home", "Work"},
     {"Home", "Work"},
     {"Home", "Work"},
     {}},
    {"PickingNeedsMoreThanOneEntry",
     {"Only"},
     [](ProfilePage& p) { EXPECT_FALSE(p.Pick(0)); },
     {"Only"},
     {"Only"},
     {"Only"},
     {}},
};

class ProfileListRules : public ProfileStoreTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ProfileListRules, KeepTheListAndItsKeys) {
    const ListCase& c = GetParam();
    StoreProfiles(c.stored);
    page.Open(kKey);
    c.actions(page);
    EXPECT_EQ(page.box.entries, c.box);
    EXPECT_EQ(StoredList(), c.list);
    for (const std::string& name : c.with_key) {
        EXPECT_TRUE(HasKey(name)) << name;
    }
    for (const std::string& name : c.without_key) {
        EXPECT_FALSE(HasKey(name)) << name;
    }
    // The page's name slots must mirror the box, with the slots past its last entry empty.
    for (std::size_t i = 0; i < kProfileNameSlots; ++i) {
        EXPECT_EQ(page.fields.profileNames[i], i < c.box.size() ? c.box[i] : "") << i;
    }
    // No action may leave a registry key open.
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileListRules, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileStoreTest, TheDriverKeysProfileNameStandsAloneInAnEmptyStore) {
    // The explicit length of 4 keeps the terminating zero in the stored data.
    Put("ProfileName", REG_SZ, std::string("Lab\0", 4));
    page.Open(kKey);
    EXPECT_EQ(page.box.entries, Names{"Lab"});
    EXPECT_EQ(page.fields.profileNames[0], "Lab");
}

TEST_F(ProfileStoreTest, TheStoredCurrentNameReplacesTheDriverKeys) {
    Put("ProfileName", REG_SZ, std::string("Lab\0", 4));
    StoreList({"Home", "Work"});
    page.Open(kKey);
    EXPECT_EQ(page.fields.profileName, "Home");
}

// Five of the seven names fit the default capacity. The save writes "0" to "4" in the new order,
// so F and G stay as "5" and "6".
TEST_F(ProfileStoreTest, ListReadsStopAtTheCapacityAndASaveLeavesTheRest) {
    StoreList({"A", "B", "C", "D", "E", "F", "G"});
    page.Open(kKey);
    EXPECT_EQ(page.box.entries, (Names{"A", "B", "C", "D", "E"}));
    page.Pick(1);
    page.Ok();
    EXPECT_EQ(StoredList(), (Names{"B", "A", "C", "D", "E", "F", "G"}));
}

TEST_F(ProfileStoreTest, EmptyAndMissingNamesAreSkippedAndTheRestRenumbered) {
    registry.PutString(kProfiles, "0", "A");
    registry.PutString(kProfiles, "2", "");
    registry.PutString(kProfiles, "3", "C");
    page.Open(kKey);
    EXPECT_EQ(page.box.entries, (Names{"A", "C"}));
    // The page's slots keep the stored numbers until a save, while the box closes the gaps.
    EXPECT_EQ(page.fields.profileNames[3], "C");
    page.Ok();
    // The save writes "0" and "1" for the two entries; the old "2" and "3" are left, which gives
    // the empty name and the second C.
    EXPECT_EQ(StoredList(), (Names{"A", "C", "", "C"}));
}

// The capacity stays within 5 to 32: "3" and texts without a number give 5, "33" and "-1" give 32.
TEST_F(ProfileStoreTest, CapacityComesFromMaxProfilesOnce) {
    const std::pair<const char*, UINT> cases[] = {
        {nullptr, 5}, {"40", 32}, {"3", 5},   {"12", 12}, {"32", 32},
        {"33", 32},   {"-1", 32}, {"abc", 5}, {"", 5},
    };
    for (const auto& [stored, capacity] : cases) {
        registry.RemoveValue(kProfiles, "MaxProfiles");
        if (stored) {
            registry.PutString(kProfiles, "MaxProfiles", stored);
        }
        // Fresh fields for each case, because the capacity is read once per fields object: the 20
        // stored below is ignored by the second load.
        ConfigPageFields fields;
        LoadConfigSettings(fields, nullptr, kKey);
        EXPECT_EQ(fields.maxProfiles, capacity) << (stored ? stored : "missing");
        registry.PutString(kProfiles, "MaxProfiles", "20");
        LoadConfigSettings(fields, nullptr, kKey);
        EXPECT_EQ(fields.maxProfiles, capacity) << "read again";
    }
}

TEST_F(ProfileStoreTest, ALargerCapacityHoldsMoreProfiles) {
    registry.PutString(kProfiles, "MaxProfiles", "6");
    StoreProfiles(kFive);
    page.Open(kKey);
    page.Type("New");
    page.Ok();
    EXPECT_EQ(StoredList(), (Names{"New", "P1", "P2", "P3", "P4", "P5"}));
    EXPECT_TRUE(HasKey("P5"));
    EXPECT_EQ(registry.GetValue(kProfiles, "MaxProfiles")->data.size(), 2u);  // never rewritten
}

TEST_F(ProfileStoreTest, LoadsOfAProfileKeyKeepTheDriverKey) {
    ConfigPageFields fields;
    EXPECT_EQ(LoadConfigSettings(fields, nullptr, kKey), ConfigLoad::kOwnKey);
    // The path alone decides the answer: "Home" has no key here, yet it counts as a profile's, and
    // keyPath still names the driver key.
    EXPECT_EQ(LoadConfigSettings(fields, nullptr, *ProfileKeyPath("Home")),
              ConfigLoad::kProfileKey);
    EXPECT_EQ(fields.keyPath, kKey);
    fields.newProfilePending = TRUE;
    ProfileBox box;
    EXPECT_EQ(LoadConfigSettings(fields, &box, R"(SOFTWARE\test\ADAPTER)"), ConfigLoad::kOwnKey);
    EXPECT_FALSE(fields.newProfilePending);
}

// The picked profile supplies "office" and channel 9. What it lacks, the rate 2 and the unsaved
// network type 0, stays from the page, and the save writes the result to both keys.
TEST_F(ProfileStoreTest, APickedProfilesValuesReachTheDriverKeyOverThePagesOwn) {
    Put("SSID", REG_SZ, std::string("drv\0", 4));
    Put("DSChannel", REG_SZ, std::string("6\0", 2));
    Put("TxRate", REG_SZ, std::string("2\0", 2));
    StoreList({"Home", "Work"});
    registry.PutString(kProfiles + R"(\Work)", "SSID", "office");
    registry.PutString(kProfiles + R"(\Work)", "DSChannel", "9");
    page.Open(kKey);
    page.fields.networkTypeIndex = 0;  // the user's unsaved change
    page.Pick(1);
    page.Ok();
    EXPECT_EQ(Text("SSID"), std::string("office\0", 7));
    EXPECT_EQ(Text("DSChannel"), std::string("9\0", 2));
    EXPECT_EQ(Text("TxRate"), std::string("2\0", 2));  // missing in the profile: the page's
    EXPECT_EQ(Text("NetworkType"), std::string("0\0", 2));
    EXPECT_EQ(Text("ProfileName"), std::string("Work\0", 5));
    EXPECT_EQ(ProfileText("Work", "TxRate"), "2");
    EXPECT_EQ(ProfileText("Work", "ProfileName"), "Work");
}

TEST_F(ProfileStoreTest, ANewProfileStartsAsACopyOfTheDriverKey) {
    Put("SSID", REG_SZ, std::string("drv\0", 4));
    Put("PSMode", REG_SZ, std::string("3\0", 2));
    page.Open(kKey);
    page.Type("Copy");
    page.Ok();
    EXPECT_EQ(ProfileText("Copy", "SSID"), "drv");
    EXPECT_EQ(ProfileText("Copy", "PSMode"), "3");
    EXPECT_EQ(ProfileText("Copy", "ProfileName"), "Copy");
    EXPECT_EQ(Text("ProfileName"), std::string("Copy\0", 5));
}

// The WEP page keeps its values in the same keys; a configuration save leaves them.
TEST_F(ProfileStoreTest, ASaveLeavesTheWepValuesOfAProfile) {
    StoreProfiles({"Home", "Work"});
    registry.PutString(kProfiles + R"(\Work)", "WepReq", "6");
    registry.PutString(kProfiles + R"(\Work)", "DefaultKeyId", "2");
    page.Open(kKey);
    page.Pick(1);
    page.Ok();
    EXPECT_EQ(ProfileText("Work", "WepReq"), "6");
    EXPECT_EQ(ProfileText("Work", "DefaultKeyId"), "2");
    // Work held four values before; the save rewrites ProfileName and SSID and adds five more,
    // which makes 9.
    EXPECT_EQ(registry.Values(kProfiles + R"(\Work)").size(), 9u);
}

TEST_F(ProfileStoreTest, LeavingThePageSettlesAPendingName) {
    StoreList({"A", "B"});
    page.Open(kKey);
    page.Type("New");
    page.box.selected = 2;
    // No Ok runs here: settling alone ends the pending state and brings the selection back to
    // entry 0.
    SettlePendingProfile(page.fields, page.box);
    EXPECT_EQ(page.box.entries, (Names{"New", "New", "A"}));
    EXPECT_EQ(page.box.selected, 0);
    EXPECT_FALSE(page.fields.newProfilePending);
}

}  // namespace
}  // namespace hvxwcfg
