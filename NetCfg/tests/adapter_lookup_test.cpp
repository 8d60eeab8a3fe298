// The applet's lookup of the adapter in the registry, on each family as its setup installed it,
// and the tray program's copy of it; the lists' rules on sub-keys, markers and filters.

#include <gtest/gtest.h>

#include <string>

#include "framework_fixture.h"
#include "hvxwcfg/adapter_selector.h"

namespace hvxwcfg::testing {
namespace {

using hvw::win32::WindowsVersion;

// What the lookup must report on one Windows version. The suite below supplies one record for
// each.
struct FamilyCase {
    const char* name;
    WindowsVersion version;
    const char* key_name;     // what the lookup takes the adapter by
    const char* suffix;       // the class-key suffix
    const char* description;  // as the lists describe it
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the
// record's raw bytes.
void PrintTo(const FamilyCase& c, std::ostream* out) {
    *out << c.name;
}

class EachFamily : public FrameworkTest, public ::testing::WithParamInterface<FamilyCase> {
  protected:
    // The parameter is already set when the fixture is constructed, so the version can be
    // installed before the test body runs.
    EachFamily() { Install(GetParam().version); }
};

TEST_P(EachFamily, TheLookupFindsTheDriverKeyTheFamilysSetupWrote) {
    const FamilyCase& c = GetParam();
    // An empty filter and a null key name leave the choice to the lookup. The getters below depend
    // on a selection, hence the ASSERT.
    ASSERT_TRUE(App().SelectAdapter("", nullptr));
    EXPECT_STRCASEEQ(App().GetDriverKeyPath(), DriverKey().c_str());
    EXPECT_EQ(App().GetClassKeySuffix(), c.suffix);
    EXPECT_EQ(App().GetDeviceDescription(), c.description);
    EXPECT_FALSE(App().m_silent);

    // The filter is a part of the description. On NT 4 the lower-case hvxwnds1 has to match the
    // key HVXWNDS1.
    ASSERT_TRUE(App().SelectAdapter("Wireless", c.key_name)) << "by key name, any case";
    EXPECT_STRCASEEQ(App().GetDriverKeyPath(), DriverKey().c_str());
    EXPECT_FALSE(App().SelectAdapter("", "9999"));
    // "Wired" is not part of "Wireless", so the filter rejects the one adapter there is.
    EXPECT_FALSE(App().SelectAdapter("Wired", nullptr));

    // The tray program's selector keeps its own result, so it has to make the same selection again
    // before its getters are compared.
    CAdapterSelector selector;
    ASSERT_TRUE(selector.SelectAdapter("", c.key_name));
    EXPECT_STRCASEEQ(selector.GetDriverKeyPath(), DriverKey().c_str());
    EXPECT_EQ(selector.GetClassKeySuffix(), c.suffix);
    EXPECT_EQ(selector.GetDeviceDescription(), c.description);
}

// The value is text in the adapter's own driver key and is picked up by the lookup. Without it the
// test above expects m_silent to be false.
TEST_P(EachFamily, ANonZeroSilentInstallInTheDriverKeyMakesTheLookupSilent) {
    machine->Registry().PutString(Station().key, "SilentInstall", "1");
    ASSERT_TRUE(App().SelectAdapter("", nullptr));
    EXPECT_TRUE(App().m_silent);
}

// NT 4 differs from the others: its suffix is the bare key name, and its description is numbered
// [1] instead of with four digits. The names become parts of test names, so they must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Families, EachFamily,
    ::testing::Values(FamilyCase{"Windows95", WindowsVersion::kWindows95, "0000", "Net\\0000",
                                 "[0000] HVW2410A Wireless LAN Adapter"},
                      FamilyCase{"Windows98", WindowsVersion::kWindows98, "0000", "Net\\0000",
                                 "[0000] HVW2410A Wireless LAN Adapter"},
                      FamilyCase{"WindowsMe", WindowsVersion::kWindowsMe, "0000", "Net\\0000",
                                 "[0000] HVW2410A Wireless LAN Adapter"},
                      FamilyCase{"Nt4", WindowsVersion::kWindowsNt4, "hvxwnds1", "HVXWNDS1",
                                 "[1] HVW2410A Wireless LAN Adapter"},
                      FamilyCase{"Windows2000", WindowsVersion::kWindows2000, "0000",
                                 "{4d36e972-e325-11ce-bfc1-08002be10318}\\0000",
                                 "[0000] HVW2410A Wireless LAN Adapter"},
                      FamilyCase{"WindowsXp", WindowsVersion::kWindowsXp, "0000",
                                 "{4d36e972-e325-11ce-bfc1-08002be10318}\\0000",
                                 "[0000] HVW2410A Wireless LAN Adapter"}),
    [](const auto& info) { return std::string(info.param.name); });

// On XP, beside the installed adapter 0000.
class ClassListTest : public FrameworkTest {
  protected:
    // Gives a sibling of the installed adapter's key by replacing what follows the last backslash:
    // a path ending in \0000 becomes one ending in \0001.
    std::string ClassSubKey(const std::string& name) const {
        const std::string& key = Station().key;
        return key.substr(0, key.rfind('\\') + 1) + name;
    }
    void AddAdapter(const std::string& name, const std::string& marker) {
        machine->Registry().PutString(ClassSubKey(name), "DriverDesc", "Other adapter");
        machine->Registry().PutString(ClassSubKey(name), "HVXWIOC", marker);
    }
};

// One key goes through three markers. Text "0" is refused. A DWORD of 1 is the bytes 01 00 00 00,
// which hold no digit and so do not count as a number. Text "1" is accepted.
TEST_F(ClassListTest, TheMarkerMustBeANonZeroNumberInText) {
    AddAdapter("0001", "0");
    EXPECT_FALSE(App().SelectAdapter("", "0001"));
    machine->Registry().PutDword(ClassSubKey("0001"), "HVXWIOC", 1);
    EXPECT_FALSE(App().SelectAdapter("", "0001")) << "a DWORD reads as the text of its bytes";
    machine->Registry().PutString(ClassSubKey("0001"), "HVXWIOC", "1");
    EXPECT_TRUE(App().SelectAdapter("", "0001"));

    // The tray program's copy looks for no marker.
    AddAdapter("0002", "0");
    CAdapterSelector selector;
    EXPECT_TRUE(selector.SelectAdapter("", "0002"));
}

// The filter is compared with the description including its prefix, so "[0001]" passes over the
// installed "[0000]" adapter and takes the second one.
TEST_F(ClassListTest, ABracketedKeyNameFiltersItsOwnDescription) {
    AddAdapter("0001", "1");
    ASSERT_TRUE(App().SelectAdapter("[0001]", nullptr));
    EXPECT_EQ(App().GetDeviceDescription(), "[0001] Other adapter");
    EXPECT_EQ(App().m_descriptionFilter, "[0001]");
}

TEST_F(ClassListTest, SubKeysNotBeginningWithADigitAreSkippedAndALongNameEndsTheList) {
    machine->Registry().PutString(ClassSubKey("Properties"), "HVXWIOC", "1");
    // Sixteen digits pass the rule on the first character, so it is the length of the name that
    // ends the list here.
    AddAdapter("0000000000000000", "1");
    AddAdapter("0001", "1");
    // The installed adapter comes ahead of the long name and is still found.
    EXPECT_TRUE(App().SelectAdapter("", "0000"));
    EXPECT_FALSE(App().SelectAdapter("", "Properties"));
    EXPECT_FALSE(App().SelectAdapter("", "0001")) << "behind a 16-character name";
    CAdapterSelector selector;
    EXPECT_FALSE(selector.SelectAdapter("", "0001"));
}

TEST_F(ClassListTest, ADescriptionMustFitWithItsPrefix) {
    // "[0001] " and the text with its terminator fill the 260 bytes exactly.
    machine->Registry().PutString(ClassSubKey("0001"), "DriverDesc", std::string(252, 'd'));
    machine->Registry().PutString(ClassSubKey("0001"), "HVXWIOC", "1");
    // The prefix takes 7 bytes, the text 252 and the terminator 1, which makes 260. The length of
    // 259 leaves out the terminator.
    ASSERT_TRUE(App().SelectAdapter("", "0001"));
    EXPECT_EQ(App().GetDeviceDescription().GetLength(), 259);
    // One more character would need 261 bytes. The adapter is then not found at all, rather than
    // listed with a shortened description.
    machine->Registry().PutString(ClassSubKey("0001"), "DriverDesc", std::string(253, 'd'));
    EXPECT_FALSE(App().SelectAdapter("", "0001"));
}

}  // namespace
}  // namespace hvxwcfg::testing
