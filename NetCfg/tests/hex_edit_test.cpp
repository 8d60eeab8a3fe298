// The hex-entry control's filter, typed into by the operator in a dialog of ours: what it
// lets through, what it refuses with a beep, the separator rule, the parent's say over the
// beep, and the masked placeholder of a stored key.

#include "hvxwcfg/hex_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "key_dialog.h"

namespace hvw::hvxwcfg::testing {
namespace {

struct Typing {
    const char* typed;
    char separator;
    BOOL separator_refused;
    const char* text_after;
    std::size_t beeps;
};

class HexEditFilterTest : public KeyDialogTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(HexEditFilterTest, LetsThroughOnlyWhatTheFilterAllows) {
    const Typing& typing = GetParam();
    dialog.separator = typing.separator;
    dialog.separator_refused = typing.separator_refused;
    Open();
    ASSERT_TRUE(input.Type(typing.typed));
    Pump();
    EXPECT_STREQ(KeyText(), typing.text_after);
    EXPECT_EQ(Beeps(), typing.beeps);
    EXPECT_EQ(dialog.rejected_notices, static_cast<int>(typing.beeps));
    EXPECT_TRUE(dialog.key_edit.IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    AttachedWithoutSeparator, HexEditFilterTest,
    ::testing::Values(Typing{"7bE", '\0', FALSE, "7bE", 0},  // digits and a to f
                      Typing{"G", '\0', FALSE, "", 1},       // beyond F
                      Typing{"z", '\0', FALSE, "", 1}, Typing{" ", '\0', FALSE, "", 1},  // a blank
                      Typing{"-", '\0', FALSE, "", 1},  // punctuation
                      Typing{"0aGf-9", '\0', FALSE, "0af9", 2}));

INSTANTIATE_TEST_SUITE_P(
    AttachedWithSeparator, HexEditFilterTest,
    ::testing::Values(Typing{"12-ab", '-', FALSE, "12-ab", 0},   // the separator may be typed
                      Typing{"12-ab", '-', TRUE, "12ab", 1},     // unless it is refused
                      Typing{"12:ab", '-', FALSE, "12ab", 1}));  // other punctuation never

TEST_F(KeyDialogTest, ControlCharactersAndBytesFrom0x80PassTheFilter) {
    Open();
    ASSERT_TRUE(input.Type("ab"));
    input.PressKey(VK_BACK);
    Pump();
    // Ctrl+V and a character of the code page's upper half, as no key of this keyboard types.
    PostChars("\x16\xE9");
    Pump();
    EXPECT_STREQ(KeyText(), "a\xE9");
    EXPECT_EQ(Beeps(), 0u);
}

TEST_F(KeyDialogTest, WithTheFilterOffEveryCharacterPasses) {
    Open();
    dialog.key_edit.SetNoFilter(TRUE);
    ASSERT_TRUE(input.Type("Gz -"));
    Pump();
    EXPECT_STREQ(KeyText(), "Gz -");
    EXPECT_EQ(Beeps(), 0u);
}

TEST_F(KeyDialogTest, AParentAnsweringMinusOneSilencesTheBeep) {
    dialog.rejected_answer = -1;
    Open();
    ASSERT_TRUE(input.Type("xy"));
    Pump();
    EXPECT_STREQ(KeyText(), "");
    EXPECT_EQ(dialog.rejected_notices, 2);
    EXPECT_EQ(Beeps(), 0u);
}

TEST_F(KeyDialogTest, TheMaskedPlaceholderKeepsTheKeysLengthAndClearsTheModifiedFlag) {
    Open();
    dialog.key_edit.SetWindowText("0123456789ABC");
    ASSERT_TRUE(input.Type("d"));
    Pump();
    ASSERT_TRUE(dialog.key_edit.IsModified());
    dialog.key_edit.EnableWindow(FALSE);
    dialog.key_edit.ShowMaskedPlaceholder('*');
    EXPECT_STREQ(KeyText(), std::string(14, 'F').c_str());
    EXPECT_FALSE(dialog.key_edit.IsModified());
    EXPECT_EQ(dialog.key_edit.SendMessage(EM_GETPASSWORDCHAR), '*');
    EXPECT_TRUE(dialog.key_edit.IsWindowEnabled());
    EXPECT_EQ(Focus(), dialog.key_edit.m_hWnd);
}

}  // namespace
}  // namespace hvw::hvxwcfg::testing
