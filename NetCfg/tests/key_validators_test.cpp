// The key validators on a dialog of ours: what each accepts and refuses with which message,
// the limit they put on the edit control, and a refused key keeping the modal dialog open on
// its field with the text selected.

#include "hvxwcfg/key_validators.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "key_dialog.h"

namespace hvw::hvxwcfg::testing {
namespace {

using Validator = std::function<void(CDataExchange*, CString&)>;

// One row of the table below. The test copies the text into a CString of its own, so a validator
// can change it without touching the row. message_part is read just for rows that must fail.
struct Check {
    const char* name;
    std::string text;
    Validator validate;
    bool passes;
    const char* message_part;  // a piece of the message shown, when it fails
};

// Google Test builds the test's name from this, so a row's name must be unique and made of
// letters, digits or underscores.
std::string Named(const ::testing::TestParamInfo<Check>& info) {
    return info.param.name;
}

// The count is captured by value, because the returned function is kept in the table and runs long
// after this call has ended.
Validator HexDigits(int count) {
    return [count](CDataExchange* exchange, CString& text) {
        DDV_HexDigitCount(exchange, hvxwres::IDC_TRAY_KEY, text, count);
    };
}

Validator KeyChars(int length) {
    return [length](CDataExchange* exchange, CString& text) {
        DDV_KeyMaxChars(exchange, hvxwres::IDC_TRAY_KEY, text, length);
    };
}

Validator HexNumber() {
    return [](CDataExchange* exchange, CString& text) {
        DDV_HexNumber(exchange, hvxwres::IDC_TRAY_KEY, text);
    };
}

// 10 digits, 6 small letters, 6 capitals and 4 more digits make 26; substr(1) in the table
// therefore leaves 25, one short.
const std::string k26Digits = "0123456789abcdefABCDEF0123";

class ValidatorTest : public KeyDialogTest, public ::testing::WithParamInterface<Check> {};

TEST_P(ValidatorTest, PassesOrFailsWithItsMessage) {
    const Check& check = GetParam();
    Open();
    CString text(check.text.c_str());
    // TRUE is the save direction, in which the dialog's data is checked. A refusal shows its
    // message and leaves by a CUserException.
    CDataExchange exchange(&dialog, TRUE);
    bool passed = true;
    try {
        check.validate(&exchange, text);
    } catch (const CUserException&) {
        passed = false;
    }
    EXPECT_EQ(passed, check.passes);
    const auto& boxes = user.Screen().MessageBoxes();
    // An ASSERT, because boxes[0] below must not be read when no box was shown.
    ASSERT_EQ(boxes.size(), check.passes ? 0u : 1u);
    if (!check.passes) {
        EXPECT_NE(boxes[0].text.find(check.message_part), std::string::npos) << boxes[0].text;
        EXPECT_EQ(Focus(), dialog.key_edit.m_hWnd);
    }
}

// An empty key passes both key checks, while an empty number is refused. 25 digits and a "G" are
// 26 characters but still 25 digits, so that key fails. As a number, eight hex digits pass and
// nine fail, though all nine are valid digits.
INSTANTIATE_TEST_SUITE_P(
    KeyValidators, ValidatorTest,
    ::testing::Values(
        Check{"AllTwentySixDigits", k26Digits, HexDigits(26), true, ""},
        Check{"EmptyKey", "", HexDigits(26), true, ""},
        Check{"OneDigitShort", k26Digits.substr(1), HexDigits(26), false, "0-9 and A-F"},
        Check{"LettersBeyondFAreNotCounted", k26Digits.substr(1) + "G", HexDigits(26), false,
              "0-9 and A-F"},
        // Bytes from 0x80 get through the control's filter; such a key holds no digit and would
        // be saved as zeros.
        Check{"NoDigitAtAll", "\xE9\xE9\xE9", HexDigits(26), false, "0-9 and A-F"},
        Check{"BlanksOnly", "   ", HexDigits(5), false, "0-9 and A-F"},
        Check{"EmptyCharacterKey", "", KeyChars(10), true, ""},
        Check{"SevenOfTenCharacters", "abcdefg", KeyChars(10), false, "only 7 characters"},
        Check{"TenOfTenCharacters", "abcdefghij", KeyChars(10), true, ""},
        Check{"EightHexDigitNumber", "89ABCDEF", HexNumber(), true, ""},
        Check{"EmptyNumber", "", HexNumber(), false, "Value: ''"},
        Check{"NineCharacterNumber", "89ABCDEF0", HexNumber(), false, "Example: 89ABCDEF"}),
    Named);

TEST_F(KeyDialogTest, TheKeyLengthMessageNamesBothLengths) {
    Open();
    CString text("abc");
    CDataExchange exchange(&dialog, TRUE);
    EXPECT_THROW(DDV_KeyMaxChars(&exchange, hvxwres::IDC_TRAY_KEY, text, 13), CUserException);
    ASSERT_EQ(user.Screen().MessageBoxes().size(), 1u);
    EXPECT_EQ(user.Screen().MessageBoxes()[0].text,
              "The key has only 3 characters.\nType all 13 characters, or leave the key empty.");
}

TEST_F(KeyDialogTest, APassingCheckLimitsTheEditToTheLength) {
    Open();
    CString text;
    CDataExchange exchange(&dialog, FALSE);
    // Makes the key field the exchange's last control, the state a DDX_Text call leaves for the
    // check that follows it.
    exchange.PrepareEditCtrl(hvxwres::IDC_TRAY_KEY);
    DDV_KeyMaxChars(&exchange, hvxwres::IDC_TRAY_KEY, text, 5);
    EXPECT_EQ(dialog.key_edit.SendMessage(EM_GETLIMITTEXT), 5);
}

TEST_F(KeyDialogTest, EvenIntegersPassAndOddOnesFail) {
    Open();
    CDataExchange exchange(&dialog, TRUE);
    DDV_EvenInteger(&exchange, hvxwres::IDC_TRAY_KEY, 12);
    EXPECT_THROW(DDV_EvenInteger(&exchange, hvxwres::IDC_TRAY_KEY, 7), CUserException);
    // A single box after both calls shows that 12 raised none.
    ASSERT_EQ(user.Screen().MessageBoxes().size(), 1u);
    EXPECT_EQ(user.Screen().MessageBoxes()[0].text, "Please enter an even integer.");
}

TEST_F(KeyDialogTest, ATooLongTextLosesItsLastCharacterWithABeepAndTheLibrarysPrompt) {
    Open();
    CString text("abcdefgh");
    CDataExchange exchange(&dialog, TRUE);
    // DDV_MaxCharsTruncate takes no control id, so the field prepared here is the one that gets
    // the focus back.
    exchange.PrepareEditCtrl(hvxwres::IDC_TRAY_SSID);
    EXPECT_THROW(DDV_MaxCharsTruncate(&exchange, text, 6), CUserException);
    // The eight characters are not cut to the limit of 6: a terminator replaces the eighth, so the
    // text reads as seven, while the CString still counts 8.
    EXPECT_STREQ(text, "abcdefg");
    EXPECT_EQ(text.GetLength(), 8);
    EXPECT_EQ(Beeps(), 1u);
    ASSERT_EQ(user.Screen().MessageBoxes().size(), 1u);
    EXPECT_EQ(user.Screen().MessageBoxes()[0].text, "Type at most 6 characters.");
    EXPECT_EQ(user.Screen().MessageBoxes()[0].icon, MB_ICONEXCLAMATION);
    EXPECT_EQ(Focus(), dialog.GetDlgItem(hvxwres::IDC_TRAY_SSID)->m_hWnd);
}

// The fault mended: a key of upper-half characters was taken as a key of zeros.
TEST_F(KeyDialogTest, AKeyWithoutDigitsKeepsTheModalDialogOpenOnItsSelectedText) {
    bool open_after_refusal = false;
    HWND focus_after_refusal = 0;
    DWORD selection_after_refusal = 0;
    Then(1000, [&] {
        dialog.key_edit.SetFocus();
        PostChars("\xE9\xE9\xE9\xE9");
        // Tab leaves the key field, so a focus found there later was put back by the refusal.
        input.PressKey(VK_TAB);
        input.PressKey(VK_RETURN);
    });
    HWND key_field = 0;
    Then(2000, [&] {
        key_field = dialog.key_edit.m_hWnd;
        open_after_refusal = dialog.IsWindowVisible() != 0;
        focus_after_refusal = Focus();
        selection_after_refusal = static_cast<DWORD>(dialog.key_edit.SendMessage(EM_GETSEL));
        // An empty key passes, so the second Return can end the modal loop.
        dialog.key_edit.SetWindowText("");
        input.PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(open_after_refusal);
    // Both handles start as 0; without this check the next comparison would also hold if the
    // second action had never run.
    EXPECT_NE(key_field, 0u);
    EXPECT_EQ(focus_after_refusal, key_field);
    // EM_GETSEL packs the start in the low word and the end in the high word: 0 to 4 is the whole
    // typed text.
    EXPECT_EQ(selection_after_refusal, static_cast<DWORD>(MAKELRESULT(0, 4)));
    EXPECT_EQ(user.Screen().MessageBoxes().size(), 1u);
    EXPECT_STREQ(dialog.key, "");
}

}  // namespace
}  // namespace hvw::hvxwcfg::testing
