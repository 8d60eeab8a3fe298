// Profile names become key names below the Profiles key: the names that cannot be one.

#include <string>
#include <vector>

#include "hvxwcfg/profile_key.h"
#include "hvxwcfg/profile_store.h"
#include "profile_page.h"
#include "registry_fixture.h"

namespace hvxwcfg {
namespace {

using Names = std::vector<std::string>;

const std::string kProfiles = std::string(R"(HKEY_LOCAL_MACHINE\)") + kProfilesKey;

class ProfileNamesTest : public RegistryFixture {
  protected:
    void StoreProfiles(const Names& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            registry.PutString(kProfiles, std::to_string(i), names[i]);
            registry.PutString(kProfiles + '\\' + names[i], "ProfileName", names[i]);
            registry.PutString(kProfiles + '\\' + names[i], "SSID", "net-" + names[i]);
        }
    }
    std::vector<hvw::win32::RegistryValue> ProfilesValues() const {
        return registry.Values(kProfiles);
    }
    // The Profiles key holds the list only: "0", "1", ...
    void ExpectOnlyTheList() const {
        for (const auto& value : ProfilesValues()) {
            EXPECT_EQ(value.name.find_first_not_of("0123456789"), std::string::npos) << value.name;
        }
    }
    std::string Ssid(const std::string& profile) const {
        const auto value = registry.GetValue(kProfiles + '\\' + profile, "SSID");
        return value ? std::string(value->data.begin(), value->data.end() - 1) : "<missing>";
    }

    ProfilePage page;
};

TEST(ProfileKeyPath, OnlyForNamesThatAreOneKeyName) {
    const std::string long_name(127, 'n');
    EXPECT_EQ(ProfileKeyPath("Home"), std::string(kProfilesKey) + R"(\Home)");
    EXPECT_EQ(ProfileKeyPath(long_name), std::string(kProfilesKey) + '\\' + long_name);
    for (const std::string refused : {"", "\\", "Home\\", "\\Home", "Home\\Sub", "a\\..\\b"}) {
        EXPECT_EQ(ProfileKeyPath(refused), std::nullopt) << refused;
    }
    EXPECT_EQ(ProfileKeyPath(long_name + 'n'), std::nullopt);
}

// Typed into a full list, each of these would have pushed a profile out for a name whose
// values land in another key.
TEST_F(ProfileNamesTest, TypedNamesWithoutAKeyAreRefused) {
    StoreProfiles({"P1", "P2", "P3", "P4", "P5"});
    page.Open(kKey);
    for (const std::string name : {"", "\\", "P1\\Sub", "P2\\", "\\P3"}) {
        EXPECT_EQ(page.Type(name), ProfileCommit::kRefused) << name;
        EXPECT_EQ(page.fields.profileName, "P1");
        EXPECT_FALSE(page.fields.newProfilePending);
        EXPECT_EQ(page.box.entries, (Names{"P1", "P2", "P3", "P4", "P5"}));
    }
    page.Ok();
    EXPECT_EQ(registry.SubKeyNames(kProfiles), (Names{"P1", "P2", "P3", "P4", "P5"}));
    EXPECT_TRUE(registry.SubKeyNames(kProfiles + R"(\P1)").empty());
    ExpectOnlyTheList();
}

// A name stored by someone else may hold a backslash: it stays in the list but is never a path.
TEST_F(ProfileNamesTest, AListedNameWithABackslashReachesNoKey) {
    StoreProfiles({"Home"});
    registry.PutString(kProfiles, "1", R"(Home\Sub)");
    registry.PutString(kProfiles + R"(\Home\Sub)", "SSID", "inside");
    page.Open(kKey);
    ASSERT_TRUE(page.Pick(1));
    EXPECT_EQ(page.fields.ssid, "ANY");
    page.Ok();
    EXPECT_EQ(Ssid("Home"), "net-Home");
    EXPECT_EQ(Ssid(R"(Home\Sub)"), "inside");
    EXPECT_EQ(registry.Values(kProfiles + R"(\Home\Sub)").size(), 1u);
    EXPECT_EQ(registry.Values(kProfiles + R"(\Home)").size(), 2u);
    ExpectOnlyTheList();
}

TEST_F(ProfileNamesTest, PushingOutANameWithABackslashDeletesNoKey) {
    StoreProfiles({"P1", "P2", "P3", "P4"});
    registry.PutString(kProfiles, "4", R"(P1\Sub)");
    registry.CreatePath(kProfiles + R"(\P1\Sub)");
    page.Open(kKey);
    page.Type("New");
    page.Ok();
    EXPECT_TRUE(registry.KeyExists(kProfiles + R"(\P1\Sub)"));
}

TEST_F(ProfileNamesTest, AnEmptyCurrentNameWritesNothingIntoTheProfilesKey) {
    StoreProfiles({"Home", "Work"});
    page.Open(kKey);
    page.fields.profileName = "";  // the box emptied, then OK
    page.Ok();
    ExpectOnlyTheList();
    EXPECT_EQ(registry.SubKeyNames(kProfiles), (Names{"Home", "Work"}));
}

// A longer name would be saved whole and read back cut, the profile's key then out of reach.
TEST_F(ProfileNamesTest, NamesAreKeptTo127CharactersSoTheyReadBackWithTheirValues) {
    const std::string typed(200, 'x');
    const std::string kept(127, 'x');
    StoreProfiles({"Home"});
    page.Open(kKey);
    EXPECT_EQ(page.Type(typed), ProfileCommit::kAdded);
    EXPECT_EQ(page.box.entries.front(), kept);
    page.fields.ssid = "far";
    page.Ok();

    ProfilePage again;
    again.Open(kKey);
    EXPECT_EQ(again.fields.profileName, kept);
    EXPECT_EQ(again.box.entries, (Names{kept, "Home"}));
    again.Pick(1);
    EXPECT_EQ(again.fields.ssid, "net-Home");
    again.Pick(0);
    EXPECT_EQ(again.fields.ssid, "far");
    EXPECT_EQ(again.Type(kept + "yyy"), ProfileCommit::kUnchanged);
}

TEST_F(ProfileNamesTest, ALongNameTakenWithoutACommitIsCutAtTheSave) {
    page.Open(kKey);
    page.fields.profileName = std::string(300, 'z');
    page.Ok();
    const auto current = registry.GetValue(kProfiles, "0");
    ASSERT_TRUE(current);
    EXPECT_EQ(current->data.size(), 128u);
    EXPECT_EQ(registry.SubKeyNames(kProfiles), Names{std::string(127, 'z')});
}

// Pushed out, then typed again before the save: the key is made anew, as if deleted at once.
TEST_F(ProfileNamesTest, AProfilePushedOutAndTypedAgainStartsAfresh) {
    StoreProfiles({"P1", "P2", "P3", "P4", "P5"});
    registry.PutString(kProfiles + R"(\P5)", "WepReq", "6");
    page.Open(kKey);
    page.Type("New");
    page.Type("P5");
    page.Ok();
    EXPECT_EQ(registry.GetValue(kProfiles + R"(\P5)", "WepReq"), std::nullopt);
    EXPECT_EQ(Ssid("P5"), "ANY");  // the page's values, which came from the driver key
}

}  // namespace
}  // namespace hvxwcfg
