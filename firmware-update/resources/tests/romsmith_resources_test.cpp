// Romsmith's resources against what its dialogs, menus and start-up name, with the numbers and
// texts typed in from there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_checks/module_checks.h"
#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/plug_list.h"
#include "romsmith_resources/romsmith_module.h"
#include "srecord_tools.h"
#include "test_support.h"
#include "win32/dialog_command_ids.h"
#include "win32/resource_styles.h"

namespace romsmith::resources {
namespace {

using hvw::win32::DialogItem;
using hvw::win32::DialogTemplate;
using hvw::win32::MenuItem;
using hvw::win32::NameOrOrdinal;

// GoogleTest makes a new fixture object for each test, so every test checks a freshly built
// module.
class RomsmithResourcesTest : public ::testing::Test {
  protected:
    // Looks a dialog up by number for the tests. ASSERT_NE cannot be used here because it needs a
    // function returning void, so a missing dialog is recorded as a failure and an empty template
    // is returned in its place.
    const DialogTemplate& DialogOf(WORD id) const {
        const DialogTemplate* dialog = module_.FindDialog(id);
        EXPECT_NE(dialog, nullptr) << "dialog " << id;
        // Static, because the function returns a reference that must outlive the call.
        static const DialogTemplate kEmpty;
        return dialog ? *dialog : kEmpty;
    }

    const hvw::win32::ResourceModule module_ = BuildRomsmithModule();
};

// One expected control: the two flags are compared with the style bits WS_VISIBLE and WS_DISABLED,
// which are independent of each other.
struct ControlFacts {
    int id;
    const char* text;  // nullptr: not looked at
    bool visible;
    bool enabled;
};

// Checks the state the dialog opens in, before any program code has touched a control.
TEST_F(RomsmithResourcesTest, TheMainDialogHoldsItsControlsInTheirFirstState) {
    const DialogTemplate& dialog = DialogOf(102);
    EXPECT_EQ(dialog.caption, "UpdateFlash");
    EXPECT_EQ(dialog.rect.cx, 248);
    EXPECT_EQ(dialog.rect.cy, 220);
    EXPECT_EQ(dialog.menu, NameOrOrdinal(WORD{138}));
    EXPECT_EQ(dialog.ex_style & (WS_EX_ACCEPTFILES | WS_EX_APPWINDOW),
              WS_EX_ACCEPTFILES | WS_EX_APPWINDOW);
    // Continue is the one control here that starts disabled, while Quit, for example, is enabled
    // but hidden. Id 2 is IDCANCEL.
    const ControlFacts controls[] = {
        {1016, nullptr, true, true},
        {1051, "Detect Adapters", true, true},
        {1014, "Close Adapter", false, true},
        {1026, nullptr, false, true},
        {1013, nullptr, true, true},
        {1040, nullptr, true, true},
        {1056, "Add File...", true, true},
        {1011, "Continue", true, false},
        {2, "Quit", false, true},
        {1010, "(Test Command)", false, true},
        {1024, nullptr, true, true},
        {1020, nullptr, false, true},
        {1021, nullptr, false, true},
        {1037, nullptr, true, true},
        {1054, "Force Update of All Blocks", false, true},
        {1055, "Verify downloads to NVRAM", false, true},
    };
    for (const ControlFacts& c : controls) {
        const DialogItem* item = dialog.FindItem(c.id);
        // A missing control ends the test here, since the checks below read through the pointer.
        ASSERT_NE(item, nullptr) << c.id;
        if (c.text != nullptr) {
            EXPECT_EQ(item->text, NameOrOrdinal(c.text)) << c.id;
        }
        EXPECT_EQ((item->style & WS_VISIBLE) != 0, c.visible) << c.id;
        // The flag says enabled but the style bit says disabled, so the comparison is with a
        // cleared bit.
        EXPECT_EQ((item->style & WS_DISABLED) == 0, c.enabled) << c.id;
    }
    // The adapter list must not sort. EnumerateAdapters stores the position AddString returns as
    // the item's data; in a sorted list, adding B and then A would return 0 both times, and the
    // two items could not be told apart.
    EXPECT_EQ(dialog.FindItem(1016)->style & LBS_SORT, 0u);
    EXPECT_EQ(dialog.FindItem(1040)->window_class, NameOrOrdinal(std::string(WC_LISTVIEW)));
    // The view type of a list view sits in the two lowest style bits, so the others are masked off
    // before comparing.
    EXPECT_EQ(dialog.FindItem(1040)->style & 0x3, LVS_REPORT);
    // Button types are values in a shared bit field, not single flags, so the whole field is
    // compared.
    EXPECT_EQ(dialog.FindItem(1054)->style & BS_TYPEMASK, BS_AUTOCHECKBOX);
}

// Checks captions and the presence of controls for all four dialogs first, then the single styles
// and classes that matter to their use.
TEST_F(RomsmithResourcesTest, TheSmallDialogsHoldTheirControls) {
    struct Case {
        WORD dialog;
        const char* caption;
        std::vector<int> controls;
    };
    // The progress dialog sets no caption, hence the empty text for 130. Ids 1 and 2 are IDOK and
    // IDCANCEL.
    const Case cases[] = {
        {100, "About This Program", {1, 1027}},
        {139, "View / Modify PDA Settings", {1019, 1018, 1, 2, 1022}},
        {144, "Update Information", {1, 2, 1044, 1053}},
        {130, "", {1033, 1035}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogOf(c.dialog).caption, c.caption);
        for (int id : c.controls) {
            EXPECT_NE(DialogOf(c.dialog).FindItem(id), nullptr) << c.dialog << " " << id;
        }
    }
    EXPECT_EQ(DialogOf(139).FindItem(1019)->style & ES_UPPERCASE, ES_UPPERCASE);
    EXPECT_EQ(DialogOf(139).FindItem(1)->text, NameOrOrdinal("Write to Card Now"));
    EXPECT_EQ(DialogOf(144).FindItem(1044)->window_class,
              NameOrOrdinal(std::string(RICHEDIT_CLASS10A)));
    EXPECT_EQ(DialogOf(144).FindItem(1053)->style & BS_ICON, BS_ICON);
    EXPECT_EQ(DialogOf(130).FindItem(1035)->window_class,
              NameOrOrdinal(std::string(PROGRESS_CLASS)));
    // The progress window and the About box's version edit must both start hidden.
    EXPECT_EQ(DialogOf(130).style & WS_VISIBLE, 0u);
    EXPECT_EQ(DialogOf(100).FindItem(1027)->style & WS_VISIBLE, 0u);
}

// One menu line with its nesting shown by indentation, so that a whole menu can be compared as a
// plain list.
struct Flat {
    std::string text;
    WORD id;
};

// Walks the menu depth first: a popup's own line comes first, then its entries, each indented by
// two spaces per level. The file list menu gives "For Hex files..." with id 0, then "  Get
// Info..." with 32784.
std::vector<Flat> Flatten(const std::vector<MenuItem>& items) {
    std::vector<Flat> flat;
    for (const MenuItem& item : items) {
        // A separator is written as "-", so its place in the menu is compared too.
        flat.push_back({item.IsSeparator() ? "-" : item.text, item.id});
        if (item.IsPopup()) {
            for (const Flat& inner : Flatten(item.popup)) {
                flat.push_back({"  " + inner.text, inner.id});
            }
        }
    }
    return flat;
}

// Needed to compare vectors of Flat, which match only if the length, the order and every text and
// id agree.
bool operator==(const Flat& a, const Flat& b) {
    return a.text == b.text && a.id == b.id;
}

// The comparison is exact: an added, moved or reworded item fails it, so a menu change needs the
// same change here.
TEST_F(RomsmithResourcesTest, TheMenusAreExactlyTheToolsMenus) {
    const std::vector<Flat> main = {
        {"&File", 0},
        {"  &Add File...", 1056},
        {"  Export Entire &Firmware Image...", 32781},
        {"  E&xit", 2},
        {"&Tools", 0},
        {"  Query &Firmware Version", 1046},
        {"  Show &Info on Selected File(s)", 32784},
        {"&Help", 0},
        {"  &About", 32783},
    };
    ASSERT_NE(module_.FindMenu(WORD{138}), nullptr);
    EXPECT_TRUE(Flatten(module_.FindMenu(WORD{138})->items) == main);
    const std::vector<Flat> popup = {
        {"For Hex files...", 0}, {"  Get Info...", 32784}, {"  -", 0}, {"  Remove", 32785}};
    ASSERT_NE(module_.FindMenu(WORD{131}), nullptr);
    EXPECT_TRUE(Flatten(module_.FindMenu(WORD{131})->items) == popup);
}

// Runs from the expected list into the table, so a new string is checked only once it has a row
// here.
TEST_F(RomsmithResourcesTest, TheStringTableHoldsTheSystemMenuVersionAndToolTips) {
    const std::pair<WORD, const char*> strings[] = {
        {101, "&About romsmith..."},
        {102, "Register .&hex files to this app"},
        {103, "Register .&pda files to this app"},
        {999, "0.3.1"},
        {1000, "0"},
        {1011, "Update the selected card"},
        {1014, "Quit the program"},
        {1020, "The MAC address read from the PDA, not from an NDIS request"},
        {1021, "The serial number read from the PDA"},
        {1024, "The MAC address used by this adapter; obtained from NDIS request"},
        {1040,
         "Files in this list are queued to be downloaded to the card.  To remove a file from the "
         "list, highlight it and right-click on it."},
        {1054, "Write all blocks even if no changes need to be made"},
        {1017, "Completely clear the PDA"},
        {1046, "Display current firmware version"},
        {32773, "Display current PDA"},
        {32778, "Display the CIS"},
        {32784, "Show detailed info for selected files"},
        {32785, "Remove selectd file(s) from the list"},
    };
    for (const auto& [id, text] : strings) {
        const std::string* found = module_.FindString(id);
        // The lines below read through the pointer, so a missing string ends the test.
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(*found, text) << id;
        // The tip buffer holds 511 characters.
        EXPECT_LE(found->size(), 511u);
    }
}

TEST_F(RomsmithResourcesTest, NoResourceIsThereTwice) {
    EXPECT_EQ(hvw::resource_checks::DuplicateFaults(module_), std::vector<std::string>{});
}

// The shell counts icon groups in file order: index 2 must be the .hex icon, 3 the .pda one.
TEST_F(RomsmithResourcesTest, IconGroupsStandInTheOrderTheFileTypesCountOn) {
    const auto& icons = module_.IconGroups();
    ASSERT_EQ(icons.size(), 6u);
    // The first icon has a text name, LOGO, where the others have numbers.
    EXPECT_FALSE(icons[0].name.IsOrdinal());
    const WORD numbered[] = {128, 133, 134, 136, 148};
    for (std::size_t i = 0; i < 5; ++i) {
        // Shifted by one to step over the logo: i = 1 checks that icon 133 stands at index 2, and
        // i = 2 that 134 stands at index 3.
        EXPECT_EQ(icons[i + 1].name, NameOrOrdinal(numbered[i])) << i + 1;
    }
    // The main dialog asks for icon 129, which the tool does not have: it keeps the default.
    EXPECT_EQ(module_.FindIcon(WORD{129}), nullptr);
}

// The bitmap is a strip of six images side by side, 96 pixels wide, cut apart here to check each
// one.
TEST_F(RomsmithResourcesTest, TheFileTypeBitmapHoldsOneSixteenPixelImagePerType) {
    const hvw::win32::Picture* bitmap = module_.FindBitmap(WORD{143});
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->height, 16);
    EXPECT_EQ(bitmap->width, 16 * 6);
    std::vector<std::string> images;
    for (int type = 0; type < 6; ++type) {
        std::string image;
        for (const std::string& row : bitmap->rows) {
            // Cuts one image's columns out of every row: type 2 takes columns 32 to 47. The joined
            // text has 16 rows of 16 letters.
            image += row.substr(16 * type, 16);
        }
        // A dot is the letter for an undrawn pixel, which TypeImage turns into black; one left
        // over would not be masked out.
        EXPECT_EQ(image.find('.'), std::string::npos) << "the mask colour is black";
        // Compares with each earlier image, so all pairs are covered. The images share one
        // document shape and differ only in the colour of the band.
        for (const std::string& other : images) {
            EXPECT_NE(image, other) << "type " << type;
        }
        images.push_back(image);
    }
}

// The built-in image is one S7 line: srec_info and our own reader both take it.
TEST_F(RomsmithResourcesTest, TheBuiltInFirmwareIsAnEmptyImageStartingAtZero) {
    // "#1" is the Windows way of writing the number 1 as a resource name, so this must find the
    // image added under IDR_EMPTY_FIRMWARE.
    const std::vector<BYTE>* bytes =
        module_.FindRaw(std::string("FIRMWARE"), hvw::win32::NameFromText("#1"));
    ASSERT_NE(bytes, nullptr);
    const testing::TempFolder folder;
    const std::string path = folder.Write("builtin.hex", std::string(bytes->begin(), bytes->end()));
    // Needs the srec_info program from the SRecord tools on the machine that runs the tests.
    const testing::ToolResult info = testing::RunTool({"srec_info", path});
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Execution Start Address: 00000000"), std::string::npos)
        << info.output;
    CFirmwareImage image;
    CPlugList plugs;
    CFirmwareInfo reader;
    EXPECT_EQ(reader.LoadFromFile(path, &image, &plugs), 1);
    // Checked before the value, because an address of 0 alone would not show that the record was
    // read.
    EXPECT_TRUE(image.HasExecutionAddress());
    EXPECT_EQ(image.ExecutionAddress(), 0u);
}

}  // namespace
}  // namespace romsmith::resources
