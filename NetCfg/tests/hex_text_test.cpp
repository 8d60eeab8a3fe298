// The hex-entry helpers' text and number conversions.

#include "hvxwcfg/hex_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hvxwcfg/key_validators.h"
#include "mfc_fixture.h"

namespace hvw::hvxwcfg::testing {
namespace {

using HexTextTest = mfc::testing::MfcTest;

// Separators already in the text do not count as digits: "a1b2c-3" is regrouped from its six
// digits. With the separator set to NUL, the text keeps its own dashes. The setting outlives the
// call, so the default has to be tested first.
TEST_F(HexTextTest, GroupsDigitsInPairsWithTheSeparatorOrOnlyRaisesTheirCase) {
    CString text("a1b2c-3");
    GroupHexText(text);  // "-" until a control is attached
    EXPECT_STREQ(text, "A1-B2-C3");
    SetDdvSeparator('\0');
    CString plain("a1-b2");
    GroupHexText(plain);
    EXPECT_STREQ(plain, "A1-B2");
}

TEST_F(HexTextTest, ScansNumbersAsTheLibrarysFormatsDo) {
    EXPECT_EQ(ParseHexText("  89abcdef"), 0x89ABCDEFu);
    // Scanning stops at the first character that is no digit, so the 9 after the z is lost.
    EXPECT_EQ(ParseHexText("1fz9"), 0x1Fu);
    EXPECT_EQ(ParseHexText("zz"), 0u);
    EXPECT_EQ(ParseDecimalText(" -42x"), -42);
    EXPECT_EQ(ParseDecimalText(""), 0);
}

TEST_F(HexTextTest, FormatsANumberIntoAtMost31Characters) {
    CString text;
    FormatNumberText(text, "%08lX", 0xBEEF);
    EXPECT_STREQ(text, "0000BEEF");
    // The format asks for 40 digits, and the result is cut.
    FormatNumberText(text, "%040u", 7);
    EXPECT_EQ(text.GetLength(), 31);
}

TEST_F(HexTextTest, EveryCharacterBecomesTwoUpperCaseDigits) {
    // A byte above 7F must not be sign-extended, or E9 would gain leading F digits.
    CString text("A\xE9z");
    TextToHexDigits(text);
    EXPECT_STREQ(text, "41E97A");
}

TEST_F(HexTextTest, HexEncodingWritesTwoDigitsAByteThenTwoNuls) {
    const char key[] = "Ab\xE9yz";
    // The caller provides the room: 5 characters need 12 bytes.
    std::vector<char> output(2 * std::strlen(key) + 2, 'x');
    HexEncodeString(output.data(), key);
    EXPECT_EQ(std::string(output.data(), 10), "4162E9797A");
    EXPECT_EQ(output[10], '\0');
    EXPECT_EQ(output[11], '\0');
}

}  // namespace
}  // namespace hvw::hvxwcfg::testing
