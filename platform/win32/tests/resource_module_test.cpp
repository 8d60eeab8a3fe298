/*
 * Tests how resources are named and found in a ResourceModule, what styles the script statements
 * give their controls, and how pictures are enlarged and joined. A name is either an ordinal or a
 * text, and the lookups rest on the comparison tested first. The fixture fills a fresh module for
 * each of its tests, which then only read it.
 */
#include "win32/resource_module.h"

#include <gtest/gtest.h>

#include "win32/resource_script.h"

namespace hvw::win32 {
namespace {

TEST(ResourceNameTest, NamesCompareWithoutCaseAndNeverEqualAnOrdinal) {
    EXPECT_TRUE(SameName(std::string("Logo"), std::string("LOGO")));
    EXPECT_FALSE(SameName(std::string("Logo"), std::string("Logos")));
    EXPECT_TRUE(SameName(WORD{128}, WORD{128}));
    // An ordinal and a text made of the same digits are two different names.
    EXPECT_FALSE(SameName(WORD{128}, std::string("128")));
}

// 65535 is the largest number a WORD holds, so "#65536" stays a text, with its hash. The same
// happens when a letter follows the digits or when there are none.
TEST(ResourceNameTest, AHashAndDigitsNameAnOrdinal) {
    EXPECT_EQ(NameFromText("#143"), NameOrOrdinal(WORD{143}));
    EXPECT_EQ(NameFromText("#65535"), NameOrOrdinal(WORD{65535}));
    EXPECT_EQ(NameFromText("#65536"), NameOrOrdinal(std::string("#65536")));
    EXPECT_EQ(NameFromText("#1a"), NameOrOrdinal(std::string("#1a")));
    EXPECT_EQ(NameFromText("#"), NameOrOrdinal(std::string("#")));
    EXPECT_EQ(NameFromText("FIRMWARE"), NameOrOrdinal(std::string("FIRMWARE")));
}

class ResourceModuleTest : public ::testing::Test {
  protected:
    // Ordinal 100 is given only to a dialog and 128 only to an icon, so a lookup that searched the
    // wrong kind would find something where null is expected.
    ResourceModuleTest() : module_("SAMPLE.DLL") {
        module_.AddDialog(WORD{100}, Dialog(0, 0, 10, 10).Caption("First"));
        module_.AddDialog(std::string("Named"), Dialog(0, 0, 10, 10).Caption("Second"));
        module_.AddIcon(std::string("LOGO"), IconGroup{"logo", {}});
        module_.AddIcon(WORD{128}, IconGroup{"program", {}});
        module_.AddStrings({{16384, "zero"}, {16385, "one"}});
        // The type comes first, then the name within that type, then the bytes.
        module_.AddRaw({std::string("FIRMWARE"), WORD{1}, {'S', '7'}});
    }
    ResourceModule module_;
};

TEST_F(ResourceModuleTest, FindsEachKindByItsOwnName) {
    // This one is an ASSERT because the next line follows the pointer.
    ASSERT_NE(module_.FindDialog(WORD{100}), nullptr);
    EXPECT_EQ(module_.FindDialog(WORD{100})->caption, "First");
    EXPECT_EQ(module_.FindDialog(std::string("NAMED"))->caption, "Second");
    EXPECT_EQ(module_.FindDialog(WORD{128}), nullptr);
    EXPECT_EQ(module_.FindIcon(WORD{100}), nullptr);
    EXPECT_EQ(*module_.FindString(16385), "one");
    EXPECT_EQ(module_.FindString(16386), nullptr);
    EXPECT_NE(module_.FindRaw(std::string("firmware"), NameFromText("#1")), nullptr);
}

TEST_F(ResourceModuleTest, HasAnswersByResourceType) {
    EXPECT_TRUE(module_.Has(RT_DIALOG, WORD{100}));
    EXPECT_FALSE(module_.Has(RT_MENU, WORD{100}));
    EXPECT_TRUE(module_.Has(RT_GROUP_ICON, std::string("logo")));
    // A string is asked for by its own id here, not by the number of the block of sixteen in which
    // Win32 stores it.
    EXPECT_TRUE(module_.Has(RT_STRING, WORD{16384}));
    EXPECT_FALSE(module_.Has(RT_VERSION, WORD{1}));
    EXPECT_TRUE(module_.Has(std::string("FIRMWARE"), WORD{1}));
    EXPECT_FALSE(module_.Has(std::string("FIRMWARE"), WORD{2}));
}

// A text name and an ordinal stay in the order they were added; neither kind is moved ahead of the
// other.
TEST_F(ResourceModuleTest, IconGroupsKeepTheFileOrder) {
    ASSERT_EQ(module_.IconGroups().size(), 2u);
    EXPECT_EQ(module_.IconGroups()[0].value.description, "logo");
    EXPECT_EQ(module_.IconGroups()[1].value.description, "program");
}

// The script statements give each control what the resource compiler would.
TEST(ResourceScriptTest, StatementsGiveTheirClassAndDefaultStyles) {
    const DialogItem label = LText("&Name:", IDC_STATIC, 7, 9, 40, 8);
    EXPECT_EQ(label.window_class, NameOrOrdinal(kStaticClassAtom));
    EXPECT_EQ(label.style, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP);
    EXPECT_EQ(label.id, IDC_STATIC);

    // Without takes away one of the default styles and leaves the rest, here the tab stop.
    const DialogItem hidden = PushButton("Close", 1014, 0, 0, 50, 14).Without(WS_VISIBLE);
    EXPECT_EQ(hidden.style, WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP);

    // A style passed in is added to the defaults and does not replace them.
    const DialogItem edit = EditText(1024, 0, 0, 50, 12, ES_AUTOHSCROLL);
    EXPECT_EQ(edit.style,
              WS_CHILD | WS_VISIBLE | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);

    // The first argument is the ordinal of the icon, and it is kept in the text field as an
    // ordinal.
    const DialogItem icon = Icon(133, IDC_STATIC, 4, 4);
    EXPECT_EQ(icon.text, NameOrOrdinal(WORD{133}));
    // SS_ICON is 3, a value within the type bits, so the bits are masked out and compared whole.
    EXPECT_EQ(icon.style & SS_TYPEMASK, SS_ICON);

    const DialogItem bar = Control("", 1035, PROGRESS_CLASS, PBS_SMOOTH, 0, 0, 10, 10);
    EXPECT_EQ(bar.window_class, NameOrOrdinal(std::string("msctls_progress32")));
}

TEST(PictureTest, DoubledAndStripKeepEveryPixel) {
    const Picture small = PictureFromRows({"RG", "BK"});
    const Picture big = Doubled(small);
    EXPECT_EQ(big.width, 4);
    EXPECT_EQ(big.height, 4);
    // Each source row becomes two: rows 0 and 1 come from "RG", rows 2 and 3 from "BK".
    EXPECT_EQ(big.rows[1], "RRGG");
    EXPECT_EQ(big.rows[2], "BBKK");
    // The pictures are set side by side, so the widths add up, 2 and 2 to 4, and row 1 joins "BK"
    // and "WW".
    const Picture strip = Strip({small, PictureFromRows({"..", "WW"})});
    EXPECT_EQ(strip.width, 4);
    EXPECT_EQ(strip.rows[1], "BKWW");
}

}  // namespace
}  // namespace hvw::win32
