// The store's registry layout as regedit exports it after a sheet's life of profile changes.

#include <iconv.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hvxwcfg/config_values.h"
#include "hvxwcfg/profile_key.h"
#include "profile_page.h"
#include "registry_fixture.h"
#include "win32/reg_file.h"

namespace hvxwcfg {
namespace {

std::string ReadText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The C library's iconv reads the export, so that its UTF-16 side is not ours.
std::string Utf8OfExport(const std::vector<BYTE>& exported) {
    EXPECT_GE(exported.size(), 2u);
    EXPECT_EQ(exported[0], 0xFF);
    EXPECT_EQ(exported[1], 0xFE);
    iconv_t converter = iconv_open("UTF-8", "UTF-16LE");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    std::string in(exported.begin() + 2, exported.end());
    std::vector<char> out(in.size() * 2 + 16);
    char* in_ptr = in.data();
    char* out_ptr = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    EXPECT_NE(iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<size_t>(-1));
    iconv_close(converter);
    return {out.data(), out_ptr};
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

class ProfileStoreExport : public RegistryFixture {};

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
    page.fields.channel = 11;
    page.Ok();

    EXPECT_EQ(Utf8OfExport(hvw::win32::ExportRegText(registry, profiles)),
              WithCrLf(ReadText("data/profile_store.reg")));
}

}  // namespace
}  // namespace hvxwcfg
