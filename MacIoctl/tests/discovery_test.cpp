// Adapter discovery on each Windows release: the names, descriptions and registry paths the
// lists hold, the passes that open adapters or skip the ones already listed, and the find
// functions over them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hvxwioc/hvxwioc.h"
#include "library_machine.h"
#include "win32/registry.h"

namespace hvxwioc::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class DiscoveryOnEachRelease : public ::testing::TestWithParam<WindowsVersion> {};

// The list, as a caller sees it through count, size and the texts; the list is freed.
struct Listing {
    ULONG count = 0xEEEE;
    ULONG size = 0xEEEE;
    bool null = false;
    std::vector<std::string> texts;
};

Listing Take(LPSTR list, ULONG count, ULONG size) {
    Listing listing{count, size, list == nullptr, TextsOf(list, size)};
    MacFreeNames(list);
    return listing;
}

Listing Names() {
    ULONG count = 0xEEEE;
    ULONG size = 0xEEEE;
    LPSTR list = MacGetNames(&count, &size);
    return Take(list, count, size);
}

Listing NamesEx(bool all) {
    ULONG count = 0xEEEE;
    ULONG size = 0xEEEE;
    LPSTR list = MacGetNamesEx(&count, &size, all ? 0x100 | 1 : 0x100);
    return Take(list, count, size);
}

std::size_t SizeOf(const std::vector<std::string>& texts) {
    std::size_t size = 0;
    for (const std::string& text : texts) {
        size += text.size() + 1;
    }
    return size;
}

// Each family names its adapter its own way: the class subkey on 9x, the service on NT 4 and the
// instance GUID on 2000 and XP, with descriptions and paths in each family's form.
TEST_P(DiscoveryOnEachRelease, OneAdapterIsListedUnderItsFamilysNameDescriptionAndPath) {
    LibraryMachine lab(GetParam());
    const std::vector<std::string> short_form = {lab.NameOf(0), lab.DescriptionOf(0), ""};
    const std::vector<std::string> long_form = {lab.NameOf(0), lab.DescriptionOf(0), lab.PathOf(0),
                                                ""};
    const Listing names = Names();
    EXPECT_EQ(names.count, 1u);
    EXPECT_THAT(names.texts, ElementsAreArray(short_form));
    EXPECT_EQ(names.size, SizeOf(short_form));
    for (const bool all : {false, true}) {
        const Listing extended = NamesEx(all);
        EXPECT_EQ(extended.count, 1u) << all;
        EXPECT_THAT(extended.texts, ElementsAreArray(long_form)) << all;
        EXPECT_EQ(extended.size, SizeOf(long_form)) << all;
    }
    const char* const installed_as = lab.Is9x() ? "0000"
                                     : GetParam() == WindowsVersion::kWindowsNt4
                                         ? "HVXWNDS1"
                                         : "{48565732-3431-3041-8000-000000000000}";
    EXPECT_EQ(lab.NameOf(0), installed_as);
}

TEST_P(DiscoveryOnEachRelease, NoAdapterGivesANullListAndFindsNothing) {
    LibraryMachine lab(GetParam(), 0, 0);
    for (const Listing& listing : {Names(), NamesEx(false), NamesEx(true)}) {
        EXPECT_TRUE(listing.null);
        EXPECT_EQ(listing.count, 0u);
        EXPECT_EQ(listing.size, 0u);
    }
    char text[256] = "untouched";
    EXPECT_FALSE(MacFindFirstMatch(text));
    EXPECT_STREQ(text, "untouched");
    char name[256] = "", description[256] = "HVW", path[256] = "path";
    EXPECT_FALSE(MacFindFirstMatchEx(name, description, path, 1));
    EXPECT_STREQ(description, "HVW");
    EXPECT_STREQ(path, "path");
}

TEST_P(DiscoveryOnEachRelease, TheFindFunctionsMatchByNameOrDescriptionFragment) {
    LibraryMachine lab(GetParam(), 2, 2);
    char text[256] = "";
    EXPECT_TRUE(MacFindFirstMatch(text));
    EXPECT_EQ(text, lab.NameOf(0));
    std::strcpy(text, "HVW2410A");
    EXPECT_TRUE(MacFindFirstMatch(text));
    EXPECT_EQ(text, lab.NameOf(0));
    std::strcpy(text, "hvw2410a");  // case counts
    EXPECT_FALSE(MacFindFirstMatch(text));

    char name[256] = {}, description[256] = {}, path[256] = {};
    std::strcpy(name, lab.NameOf(1).c_str());
    std::strcpy(description, "no such adapter");
    EXPECT_TRUE(MacFindFirstMatchEx(name, description, path, 0));
    EXPECT_EQ(description, lab.DescriptionOf(1));
    EXPECT_EQ(path, lab.PathOf(1));
    std::strcpy(name, "NOSUCHNAME");
    std::strcpy(description, "HVW");
    EXPECT_FALSE(MacFindFirstMatchEx(name, description, path, 1));
    name[0] = '\0';
    EXPECT_TRUE(MacFindFirstMatchEx(name, description, path, 1));
    EXPECT_EQ(name, lab.NameOf(0));
}

// 9x lists what the virtual device reports, NT 4 and 2000/XP what opens; the all flag's second
// pass adds the installed adapters that did not, once each.
TEST_P(DiscoveryOnEachRelease, TheSecondPassAddsWhatDoesNotOpenOnceEach) {
    LibraryMachine lab(GetParam(), 2, 1);
    EXPECT_EQ(Names().count, 1u);
    const Listing all = NamesEx(true);
    EXPECT_EQ(all.count, 2u);
    EXPECT_THAT(all.texts,
                ElementsAre(lab.NameOf(0), lab.DescriptionOf(0), lab.PathOf(0), lab.NameOf(1),
                            lab.Is9x() ? "[0001] " + lab.machine.Driver().device_description
                                       : lab.DescriptionOf(1),
                            lab.PathOf(1), ""));
}

TEST_P(DiscoveryOnEachRelease, TwoStartedAdaptersAreBothListedInOrder) {
    LibraryMachine lab(GetParam(), 2, 2);
    const Listing names = Names();
    EXPECT_EQ(names.count, 2u);
    EXPECT_THAT(names.texts, ElementsAre(lab.NameOf(0), lab.DescriptionOf(0), lab.NameOf(1),
                                         lab.DescriptionOf(1), ""));
    EXPECT_EQ(NamesEx(true).count, 2u);
}

INSTANTIATE_TEST_SUITE_P(Releases, DiscoveryOnEachRelease, ::testing::ValuesIn(kEveryRelease),
                         ReleaseName);

}  // namespace
}  // namespace hvxwioc::testing
