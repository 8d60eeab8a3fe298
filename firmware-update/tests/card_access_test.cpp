// Finding and opening the adapter on each Windows family, the start-up probe of the request
// library, and what the card's identity records tell.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "card_machine.h"
#include "older_driver.h"
#include "record_ids.h"
#include "romsmith/card_adapter.h"
#include "romsmith/card_messages.h"
#include "win32/message_box_api.h"

namespace romsmith::testing {
namespace {

using hvw::card::CardProfile;
using hvw::win32::WindowsVersion;

// The items a list box was given, with their data.
class RecordedList : public AdapterListBox {
  public:
    // Returns the new item's index, which SetItemData then needs. The data starts as 0xFFFFFFFF so
    // that an item whose data was not set cannot pass for subkey index 0.
    int AddString(const char* text) override {
        items.emplace_back(text, 0xFFFFFFFF);
        return static_cast<int>(items.size()) - 1;
    }
    int SetItemData(int index, DWORD data) override {
        // The checked access throws for an index that AddString did not hand out.
        items.at(static_cast<std::size_t>(index)).second = data;
        return 0;
    }
    std::vector<std::pair<std::string, DWORD>> items;
};

struct FamilyCase {
    const char* name;
    WindowsVersion version;
    const char* first_text;  // what the list shows for the first adapter
};

// Each case starts with a first-generation card at index 0 and a second-generation card at index
// 1. The tests rely on that order when they compare a card's type with its index plus one.
class OnEachFamily : public ::testing::TestWithParam<FamilyCase> {
  protected:
    CardMachine tool{GetParam().version, {CardOfGeneration(1), CardOfGeneration(2)}};
};

TEST_P(OnEachFamily, ListsEveryAdapterWithItsSubkeyIndexAndOpensEach) {
    RecordedList list;
    tool.RunTool([&] { EXPECT_TRUE(EnumerateAdapters(list)); });
    ASSERT_EQ(list.items.size(), 2u);
    // The families differ in the text they show: the NT 4 case expects a "[1] " prefix, the others
    // the bare adapter name.
    EXPECT_EQ(list.items[0].first, GetParam().first_text);
    EXPECT_EQ(list.items[0].second, 0u);
    EXPECT_EQ(list.items[1].second, 1u);

    tool.RunTool([&] {
        for (int index = 0; index < 2; ++index) {
            CCardAdapter adapter;
            // A failing ASSERT inside the lambda returns from the lambda alone; the checks behind
            // RunTool still run.
            ASSERT_TRUE(adapter.Open(index, TRUE)) << index;
            EXPECT_TRUE(adapter.IsOpen());
            EXPECT_EQ(adapter.GetMacType(), index + 1);
            BYTE address[6] = {};
            EXPECT_TRUE(adapter.ReadMacAddress(address));
            // The last address byte tells the two cards apart, so opening the wrong one would show
            // here.
            EXPECT_EQ(address[5], index + 1) << "the station's own card";
            adapter.Close();
            EXPECT_FALSE(adapter.IsOpen());
        }
        // With two cards, index 2 is the first that has no adapter.
        CCardAdapter adapter;
        EXPECT_FALSE(adapter.Open(2, FALSE));
    });
    EXPECT_TRUE(tool.Boxes().empty());
}

// Neither listed nor opened: the registry record of a subkey that is no adapter is never used.
TEST_P(OnEachFamily, SubkeyThatIsNoAdapterEndsTheListAndDoesNotOpen) {
    // The same test runs on all three families, so it removes the values that could identify the
    // first adapter on any of them. The second card stays intact, and the empty list therefore
    // shows that enumeration ends at the first unusable subkey and does not skip it.
    tool.machine.Registry().RemoveValue(tool.machine.Stations()[0]->key, "DriverDesc");
    tool.machine.Registry().RemoveValue(tool.machine.Stations()[0]->key, "NetCfgInstanceId");
    tool.machine.Registry().RemoveValue(
        R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\NetworkCards\1)",
        "Title");
    RecordedList list;
    tool.RunTool([&] {
        EXPECT_TRUE(EnumerateAdapters(list));
        EXPECT_FALSE(CCardAdapter().Open(0, FALSE));
    });
    EXPECT_TRUE(list.items.empty());
}

// The name function turns each case's name into the test suffix, which has to be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Families, OnEachFamily,
                         ::testing::Values(FamilyCase{"Windows98", WindowsVersion::kWindows98,
                                                      "HVW2410A Wireless LAN Adapter"},
                                           FamilyCase{"WindowsNt4", WindowsVersion::kWindowsNt4,
                                                      "[1] HVW2410A Wireless LAN Adapter"},
                                           FamilyCase{"Windows2000", WindowsVersion::kWindows2000,
                                                      "HVW2410A Wireless LAN Adapter"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The current hardware profile's view of the PCI device, as the tool looks it up: the greatest
// matching device key, and its instances' configuration flags.
TEST(DeviceEnabled, InstanceDisabledInTheCurrentProfileKeepsTheAdapterShut) {
    CardMachine tool(WindowsVersion::kWindowsXp, {CardOfGeneration(2)});
    const std::string pci =
        R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\System\)"
        R"(CurrentControlSet\Enum\PCI\)";
    hvw::win32::Registry& registry = tool.machine.Registry();
    // This key and the DEV_1101 one are decoys whose flags are 0. If the lookup used either of
    // them, the adapter would open and the first expectation would fail.
    registry.PutDword(pci + R"(VEN_1638&DEV_1100&SUBSYS_00000000\1)", "CSConfigFlags", 0);
    registry.PutDword(pci + R"(VEN_1638&DEV_1100&SUBSYS_24105648\1)", "CSConfigFlags", 1);
    registry.PutDword(pci + R"(VEN_1638&DEV_1101&SUBSYS_FFFFFFFF\1)", "CSConfigFlags", 0);
    tool.RunTool([] { EXPECT_FALSE(CCardAdapter().Open(0, FALSE)); });

    // Now the first instance is enabled and the second is not, which shows that the walk goes on
    // past an enabled instance and that the disabled one behind it is enough to keep the adapter
    // shut.
    registry.PutDword(pci + R"(VEN_1638&DEV_1100&SUBSYS_24105648\1)", "CSConfigFlags", 0);
    registry.PutDword(pci + R"(VEN_1638&DEV_1100&SUBSYS_24105648\2)", "CSConfigFlags", 1);
    tool.RunTool([] { EXPECT_FALSE(CCardAdapter().Open(0, FALSE)); });

    // The walk ends at the first instance without flags.
    registry.RemoveValue(pci + R"(VEN_1638&DEV_1100&SUBSYS_24105648\1)", "CSConfigFlags");
    // Instance 2 still has its flag set to 1, so a successful open proves that the walk did not
    // get that far.
    tool.RunTool([] { EXPECT_TRUE(CCardAdapter().Open(0, FALSE)); });
}

TEST(DeviceEnabled, On9xTheCurrentConfigurationHoldsTheFlags) {
    CardMachine tool(WindowsVersion::kWindowsMe, {CardOfGeneration(2)});
    // One disabled instance is enough here as well, but the key sits directly under
    // HKEY_CURRENT_CONFIG and not under a hardware profile of the local machine.
    tool.machine.Registry().PutDword(
        R"(HKEY_CURRENT_CONFIG\Enum\PCI\VEN_1638&DEV_1100&SUBSYS_24105648\0)", "CSConfigFlags", 1);
    tool.RunTool([] { EXPECT_FALSE(CCardAdapter().Open(0, FALSE)); });
}

// Pairs one way of breaking the installation with the exact boxes that must appear. The member is
// a plain function pointer, so the lambdas given for it cannot capture anything.
struct ProbeCase {
    const char* name;
    void (*break_it)(hvw::ndw32n50::LibraryKnobs&);
    std::vector<ShownBox> boxes;
};

class StartupProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(StartupProbe, ReportsWhyTheKernelPartCannotLoadAndGoesOn) {
    CardMachine tool(WindowsVersion::kWindows2000, {CardOfGeneration(2)});
    // The knobs are set before the tool runs, because the probe is what meets the broken
    // installation.
    GetParam().break_it(tool.machine.Ndw32n50().Knobs());
    // The result is TRUE in all four cases: a kernel part that cannot load leads to a message but
    // does not stop the tool.
    tool.RunTool([] { EXPECT_TRUE(CheckDriverLoad()); });
    EXPECT_EQ(tool.Boxes(), GetParam().boxes);
}

// The working installation expects an empty list, so an unneeded box fails too. In the last case
// the start failure 0x4FB has to appear in the text as hexadecimal digits without a prefix.
INSTANTIATE_TEST_SUITE_P(
    Installations, StartupProbe,
    ::testing::Values(ProbeCase{"Working", [](auto&) {}, {}},
                      ProbeCase{"NoRights",
                                [](auto& knobs) { knobs.no_rights_to_load = true; },
                                {{kStartupErrorCaption, kNoRightsText, MB_ICONERROR}}},
                      ProbeCase{"KernelPartMissing",
                                [](auto& knobs) { knobs.kernel_part_missing = true; },
                                {{kStartupErrorCaption,
                                  "Error loading system files: File Not Found.", MB_ICONERROR}}},
                      ProbeCase{"RefusesToStart",
                                [](auto& knobs) { knobs.start_failure = 0x4FB; },
                                {{"Unable to load necessary system files.", "W32N error code: 4FB",
                                  MB_ICONERROR}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The NoRights case compares the box with the constant itself and would not notice a changed
// wording, so the text is spelled out here.
TEST(StartupProbe, NoRightsTextIsWordForWord) {
    EXPECT_EQ(std::string(kNoRightsText),
              "The system reports that you have insufficient privileges to load the required "
              "driver. \r\n\r\n 1. You may need to log on as an administrator.\r\n\r\n 2. Ensure "
              "the system files are not being accessed from a network drive. (search for "
              "\"NDW32N50\" in the registry)");
}

// Links the major number in the card's MAC identity to the type the adapter must report and to the
// three addresses that follow from it.
struct GenerationCase {
    const char* name;
    std::uint16_t major;
    MacType type;
    DWORD pda, cis, image;
};

class Generation : public ::testing::TestWithParam<GenerationCase> {};

TEST_P(Generation, DetectedFromTheMacIdentityAndTheAddressesFollow) {
    CardMachine tool(WindowsVersion::kWindows98, {CardOfGeneration(GetParam().major)});
    tool.RunTool([] {
        CCardAdapter adapter;
        // The type is 0 until an open has read the identity, and closing does not put it back to
        // 0.
        EXPECT_EQ(adapter.GetMacType(), 0);
        ASSERT_TRUE(adapter.Open(0, TRUE));
        EXPECT_EQ(adapter.GetMacType(), GetParam().type);
        EXPECT_EQ(adapter.PdaAddress(), GetParam().pda);
        EXPECT_EQ(adapter.CisAddress(), GetParam().cis);
        EXPECT_EQ(adapter.ImageBase(), GetParam().image);
        adapter.Close();
        EXPECT_EQ(adapter.GetMacType(), GetParam().type) << "kept while closed";
    });
    EXPECT_TRUE(tool.Boxes().empty());
}

// In both known generations the CIS address lies 0x200 below the PDA and the image base 0x10000
// below it. Major 3 opens normally with an unknown type and zero addresses, and it shows no box,
// unlike an identity that cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Generations, Generation,
    ::testing::Values(GenerationCase{"First", 1, MAC_TYPE_7161, 0x3F0000, 0x3EFE00, 0x3E0000},
                      GenerationCase{"Second", 2, MAC_TYPE_7162, 0x7F0000, 0x7EFE00, 0x7E0000},
                      GenerationCase{"Other", 3, MAC_TYPE_UNKNOWN, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A MAC identity the card does not have, or one too short to hold the major, is one warning and
// a second-generation card.
class UnreadableIdentity
    : public ::testing::TestWithParam<std::optional<std::vector<std::uint16_t>>> {};

TEST_P(UnreadableIdentity, WarnsOnceAndAssumesTheSecondGeneration) {
    // The card is first generation on purpose: the second-generation type expected below can then
    // come only from the fallback and not from the card.
    CardProfile card = CardOfGeneration(1);
    // An empty optional makes the card lack the record, while a vector replaces its contents.
    card.record_overrides[RID_MAC_IDENTITY] = GetParam();
    CardMachine tool(WindowsVersion::kWindowsXp, {card});
    tool.RunTool([] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, TRUE));
        EXPECT_EQ(adapter.GetMacType(), MAC_TYPE_7162);
        EXPECT_EQ(adapter.PdaAddress(), 0x7F0000u);
    });
    // Comparing the whole list also proves that the warning appears once, although the type and an
    // address are both queried.
    EXPECT_EQ(tool.Boxes(), (std::vector<ShownBox>{{kUnknownCardTypeCaption,
                                                    "getRid failure! Romsmith will continue, "
                                                    "assuming a 7162-based card.",
                                                    MB_ICONWARNING}}));
}

// The short record has two words, so it ends before the major. An empty optional tests as false,
// which is how the name function tells the cases apart.
INSTANTIATE_TEST_SUITE_P(Records, UnreadableIdentity,
                         ::testing::Values(std::nullopt, std::vector<std::uint16_t>{0x31, 0}),
                         [](const auto& info) { return info.param ? "TooShort" : "Missing"; });

TEST(CardTexts, VersionTextNamesBothFirmwareIdentities) {
    CardProfile card = CardOfGeneration(2);
    // The text shows the third and fourth words and then the second, so {0x15, 3, 1, 4} reads
    // 1.4.3. The first word does not appear in it.
    card.primary_identity = {0x15, 3, 1, 4};
    card.station_identity = {0x1F, 2, 1, 7};
    CardMachine tool(WindowsVersion::kWindowsXp, {card});
    tool.RunTool([] {
        CCardAdapter adapter;
        // The old content makes it visible that the call replaces the text and does not append to
        // it.
        std::string text = "stale";
        // The adapter is not open yet, so the call opens index 0 itself.
        ASSERT_TRUE(adapter.GetVersionText(text, 0));
        EXPECT_EQ(text, "Primary: 1.4.3   Station: 1.7.2");
        EXPECT_FALSE(adapter.IsOpen()) << "closed again by the call that opened it";
    });
}

TEST(CardTexts, ShortStationIdentityGivesNoVersionText) {
    CardProfile card = CardOfGeneration(2);
    // Three words leave out the fourth, which the version text needs for its middle number.
    card.record_overrides[RID_STATION_IDENTITY] = std::vector<std::uint16_t>{0x1F, 2, 1};
    CardMachine tool(WindowsVersion::kWindowsXp, {card});
    tool.RunTool([] {
        CCardAdapter adapter;
        std::string text = "stale";
        EXPECT_FALSE(adapter.GetVersionText(text, 0));
        // The text is cleared on failure too, so a caller cannot show an old version by mistake.
        // The adapter opened for the call is closed on this path as well.
        EXPECT_EQ(text, "");
        EXPECT_FALSE(adapter.IsOpen());
    });
}

// The card's record starts with a word of zeros and ends with the text's terminating word.
TEST(CardTexts, FirmwareIdShowsPrintableBytesWithinTheRecord) {
    CardProfile card = CardOfGeneration(2);
    card.firmware_id_text = "HVW2410A-STA.bin";
    CardMachine tool(WindowsVersion::kWindowsXp, {card});
    tool.RunTool([] {
        CCardAdapter adapter;
        ASSERT_TRUE(adapter.Open(0, FALSE));
        // Room for 26 characters and the terminating zero.
        char text[27];
        ASSERT_TRUE(adapter.GetRidText(text));
        // The two blanks in front come from the leading word of zeros. With the 16 characters of
        // the name and 8 blanks behind it, that fills all 26 places.
        EXPECT_EQ(std::string(text), std::string("  HVW2410A-STA.bin").append(8, ' '));
    });
}

TEST(OlderDriver, CommandRequestItDoesNotKnowIsReportedAsIncompatible) {
    // This machine gets the older driver package in place of the default one.
    CardMachine tool(WindowsVersion::kWindowsXp, OlderDriverPackage(), {CardOfGeneration(2)});
    tool.RunTool([] {
        CCardAdapter adapter;
        // Opening works with the older driver; the failure comes with the first command request,
        // and it must show this one warning in addition to returning FALSE.
        ASSERT_TRUE(adapter.Open(0, FALSE));
        EXPECT_FALSE(adapter.InitializeMac());
    });
    EXPECT_EQ(tool.Boxes(),
              (std::vector<ShownBox>{{"Incompatible Driver Error",
                                      "Your current WLAN driver does not support this version of "
                                      "RomsmithFlash. You may need to upgrade the driver.",
                                      MB_ICONWARNING}}));
}

}  // namespace
}  // namespace romsmith::testing
