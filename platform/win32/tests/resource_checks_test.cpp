/*
 * Runs the resource checks on small hand-made inputs and pins down what counts as a fault. The
 * text helpers come first, since measured widths and mnemonics underlie what a dialog can hold.
 * The dialog checks then take templates built by Sample or LText-style statements, and the
 * duplicate search takes a whole module. The dialog and module checks return a list of fault
 * texts, so an empty list means no fault, and the tests compare either the size of the list or its
 * exact wording.
 */
#include <gtest/gtest.h>

#include "resource_checks/format_checks.h"
#include "resource_checks/layout_checks.h"
#include "resource_checks/module_checks.h"
#include "win32/resource_script.h"

namespace hvw::resource_checks {
namespace {

using namespace hvw::win32;

TEST(PrintfArgumentsTest, ReadsEveryConversionAndRefusesBrokenOnes) {
    struct Case {
        const char* format;
        // An empty string is a valid format that takes no arguments; nullopt is a format that was
        // refused.
        std::optional<std::string> arguments;
    };
    // The expected text has one letter for each argument, and integers and characters both give d.
    // A star takes an integer of its own, so "%*d and %.*s" gives d, d, d and s.
    const Case cases[] = {
        {"plain", ""},
        {"100%% sure", ""},
        {"%d%%", "d"},
        {"%s - %02X:%02X", "sdd"},
        {"%-5.2ld|%lu|%hx|%c", "dddd"},
        {"%*d and %.*s", "ddds"},
        {"%5.1f %p", "fp"},
        {"%", std::nullopt},
        {"50%", std::nullopt},
        {"%q", std::nullopt},
        {"%n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintfArguments(c.format), c.arguments) << c.format;
    }
}

TEST(ClassLibraryInsertsTest, CountsFirstInsertsAndAnyOtherPercent) {
    EXPECT_EQ(ClassLibraryInserts("no more than %1 letters").first_inserts, 1);
    EXPECT_FALSE(ClassLibraryInserts("no more than %1 letters").other_percent);
    EXPECT_TRUE(ClassLibraryInserts("%1 of %2").other_percent);
    EXPECT_EQ(ClassLibraryInserts("nothing").first_inserts, 0);
}

TEST(TextWidthTest, NarrowLettersTakeLessRoomAndMnemonicsNone) {
    EXPECT_LT(TextWidth("iiii"), TextWidth("MMMM"));
    EXPECT_EQ(TextWidth("&Apply"), TextWidth("Apply"));
    EXPECT_EQ(TextWidth(""), 0);
    // About four units a letter on average, as dialog units are defined.
    EXPECT_NEAR(TextWidth("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), 52 * 4, 1);
    EXPECT_EQ(WrappedLines("one two", TextWidth("one two")), 1);
    // One unit less than the full width is enough to push the second word onto a new line.
    EXPECT_EQ(WrappedLines("one two", TextWidth("one two") - 1), 2);
    // A single word wider than the room has no place to break, so the count comes back larger than
    // a control could have lines for.
    EXPECT_GT(WrappedLines("unbreakable", 10), 1000);
}

// The dialog is always 100 by 60 units, and the positions in the layout tests are chosen against
// those edges.
DialogTemplate Sample(std::vector<DialogItem> items) {
    return Dialog(0, 0, 100, 60).Items(std::move(items));
}

TEST(LayoutFaultsTest, FindsOverlapsControlsOutsideAndTextsThatDoNotFit) {
    // Controls wholly inside a group box do not count as overlapping it. The combo box starts at
    // 28 and is 80 high, which would reach 108, past the dialog and across the label at 44. No
    // fault is expected, so its list height must not be taken as occupied room.
    EXPECT_TRUE(LayoutFaults(Sample({
                                 GroupBox("Frame", IDC_STATIC, 2, 2, 96, 40),
                                 PushButton("OK", IDOK, 10, 12, 40, 14),
                                 ComboBox(1000, 10, 28, 60, 80, CBS_DROPDOWNLIST),
                                 LText("Tail", IDC_STATIC, 10, 44, 40, 8),
                             }))
                    .empty());

    // OK covers 10 to 50 across and Cancel starts at 45, so they share five units.
    const DialogTemplate overlapping = Sample(
        {PushButton("OK", IDOK, 10, 10, 40, 14), PushButton("Cancel", IDCANCEL, 45, 10, 40, 14)});
    ASSERT_EQ(LayoutFaults(overlapping).size(), 1u);
    EXPECT_EQ(LayoutFaults(overlapping)[0], "control 1 \"OK\" overlaps control 2 \"Cancel\"");

    // The frame ends at 52 while the button runs from 40 to 80. Crossing the edge of a group box
    // is a fault, unlike lying inside it.
    EXPECT_EQ(LayoutFaults(Sample({GroupBox("Half", IDC_STATIC, 2, 2, 50, 20),
                                   PushButton("OK", IDOK, 40, 10, 40, 14)}))
                  .size(),
              1u);
    // 70 plus 40 is 110, past the right edge at 100.
    EXPECT_EQ(LayoutFaults(Sample({PushButton("OK", IDOK, 70, 10, 40, 14)})).size(), 1u);
    EXPECT_EQ(LayoutFaults(Sample({LText("far too long a text for this", IDC_STATIC, 0, 0, 40, 8)}))
                  .size(),
              1u);
    // A height of 16 gives room for two lines, so a text wider than 60 units is accepted once it
    // wraps.
    EXPECT_TRUE(LayoutFaults(Sample({LText("wraps onto a second line", IDC_STATIC, 0, 0, 60, 16)}))
                    .empty());
    EXPECT_EQ(LayoutFaults(Sample({AutoCheckBox("Remember me", 1001, 0, 0, 45, 10)})).size(), 1u);
}

// A doubled ampersand is a literal one, so "&OK && more" has the single mnemonic O. When two
// controls claim a letter the later one is reported, and a label's mnemonic needs a control after
// it to pass the focus to.
TEST(MnemonicFaultsTest, EachMnemonicReachesOneControl) {
    EXPECT_TRUE(
        MnemonicFaults(Sample({LText("&Name:", IDC_STATIC, 0, 0, 30, 8), EditText(1, 30, 0, 60, 12),
                               PushButton("&OK && more", IDOK, 0, 20, 40, 14)}))
            .empty());
    // Two texts on 'n', and a label with nothing focusable after it.
    EXPECT_EQ(
        MnemonicFaults(Sample({LText("&Name:", IDC_STATIC, 0, 0, 30, 8), EditText(1, 30, 0, 60, 12),
                               PushButton("&Next", 2, 0, 20, 40, 14),
                               LText("&Last:", IDC_STATIC, 0, 40, 30, 8)})),
        (std::vector<std::string>{
            "control 2 \"&Next\": its mnemonic is taken",
            "control -1 \"&Last:\": no control follows it to take the focus"}));
}

TEST(RadioGroupFaultsTest, AGroupHoldsOnlyItsRadioButtons) {
    // A group runs from a control with WS_GROUP up to the next one that has it. LText carries
    // WS_GROUP by default, so the label closes the group of A and B without naming the style.
    const DialogTemplate dialog = Sample({
        AutoRadioButton("A", 1, 0, 0, 20, 10, WS_GROUP),
        AutoRadioButton("B", 2, 0, 10, 20, 10),
        LText("Label", IDC_STATIC, 0, 20, 20, 8),
        AutoRadioButton("C", 3, 30, 0, 20, 10, WS_GROUP),
        AutoRadioButton("D", 4, 30, 10, 20, 10),
        EditText(5, 30, 20, 20, 12),
    });
    EXPECT_TRUE(RadioGroupFaults(dialog, {1, 2}).empty());
    // The edit after D has no WS_GROUP, so the second group runs into it.
    EXPECT_EQ(RadioGroupFaults(dialog, {3, 4}).size(), 2u);
    EXPECT_EQ(RadioGroupFaults(dialog, {2}).size(), 1u);
}

TEST(DuplicateFaultsTest, FindsANameOrStringIdGivenTwice) {
    ResourceModule module("SAMPLE.DLL");
    module.AddDialog(WORD{100}, Dialog(0, 0, 10, 10));
    module.AddIcon(std::string("Logo"), IconGroup{"one", {}});
    module.AddStrings({{7, "seven"}});
    EXPECT_TRUE(DuplicateFaults(module).empty());
    // Another dialog under a different ordinal is no duplicate, so only the icon and the string
    // may be reported. The second string 7 comes from a separate AddStrings call, which shows that
    // the search covers the whole table.
    module.AddDialog(WORD{101}, Dialog(0, 0, 10, 10));
    module.AddIcon(std::string("LOGO"), IconGroup{"two", {}});
    module.AddStrings({{7, "again"}});
    EXPECT_EQ(DuplicateFaults(module), (std::vector<std::string>{"icon \"LOGO\" is there twice",
                                                                 "string 7 is there twice"}));
}

}  // namespace
}  // namespace hvw::resource_checks
