// The store's registry layout as regedit exports it after a sheet's life of profile changes.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hvxwcfg/config_values.h"
#include "hvxwcfg/profile_key.h"
#include "profile_page.h"
#include "regedit_text.h"
#include "registry_fixture.h"
#include "win32/reg_file.h"

namespace hvxwcfg {
namespace {

// Binary mode keeps the file's line ends as they are. A file that can't be opened gives an empty
// text, which shows up as a failed comparison.
std::string ReadText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ProfileStoreExport : public RegistryFixture {};

// Three saves build the layout: "Office" above the initial "Default", then "Default" picked as
// entry 1, then "Lab" on top of both. The whole export is compared, so a value added, lost or
// renamed by a save fails here.
TEST_F(ProfileStoreExport, IsTheStoresLayoutAfterNewNamesAndAPick) {
    const std::string profiles = std::string(R"(HKEY_LOCAL_MACHINE\)") + kProfilesKey;
    registry.PutString(profiles, "MaxProfiles", "5");
    registry.PutString(std::string(R"(HKEY_LOCAL_MACHINE\)") + kComputerNameKey, "ComputerName",
                       "DESK-7");
    registry.PutString(kKeyPath, "SSID", "home-net");
    registry.PutString(kKeyPath, "DSChannel", "3");
    registry.PutString(kKeyPath, "NetworkType", "0");

    ProfilePage page;
    page.Open(kKey);
    page.Type("Office");
    page.fields.ssid = "office-net";
    page.fields.networkTypeIndex = 1;
    page.fields.rateIndex = 4;
    page.Ok();

    page.Pick(1);  // "Default", which has no key yet: the page's values stay
    page.fields.ssid = "home-net";
    page.fields.networkTypeIndex = 0;
    page.fields.rateIndex = 5;
    page.fields.powerSaveIndex = 2;
    page.Ok();

    page.Type("Lab");
    // The previous save put the page's other values into the driver key too, so the channel is
    // what sets "Lab" apart from "Default".
    page.fields.channel = 11;
    page.Ok();

    EXPECT_EQ(hvw::win32::testing::FromExport(hvw::win32::ExportRegText(registry, profiles)),
              hvw::win32::testing::WithCrLf(ReadText("data/profile_store.reg")));
}

}  // namespace
}  // namespace hvxwcfg
