/*
 * Pins down how CString formats, slices, compares, trims and tracks its length, including when
 * text is written straight into its buffer.
 */
#include "mfc/cstring.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CStringTest, FormatsAsPrintfDoes) {
    CString text;
    text.Format("%d of %s: %04X%%", 7, "ten", 0xBEEFu);
    EXPECT_STREQ(text, "7 of ten: BEEF%");
    // A result this long shows that Format is not held to a short fixed buffer.
    text.Format("%s", std::string(300, 'x').c_str());
    EXPECT_EQ(text.GetLength(), 300);
}

TEST(CStringTest, AnEmbeddedNulEndsTheCStringButNotTheLength) {
    CString text("abcdef");
    // The NUL replaces the character at index 5. GetLength stays 6, while the C string and View
    // end after five.
    text.SetAt(text.GetLength() - 1, '\0');
    EXPECT_EQ(text.GetLength(), 6);
    EXPECT_STREQ(text, "abcde");
    EXPECT_EQ(text.View(), "abcde");
    EXPECT_EQ(text.Find('f'), -1);
}

TEST(CStringTest, PiecesStayInsideTheText) {
    const CString text("0123456789");
    EXPECT_STREQ(text.Left(3), "012");
    EXPECT_STREQ(text.Left(40), "0123456789");
    EXPECT_STREQ(text.Mid(7), "789");
    EXPECT_STREQ(text.Mid(8, 10), "89");
    EXPECT_STREQ(text.Mid(20), "");
    EXPECT_STREQ(text.Right(2), "89");
    EXPECT_STREQ(text.Right(-1), "");
    EXPECT_EQ(text.Find("45"), 4);
}

TEST(CStringTest, ComparesWithAndWithoutCase) {
    const CString text("Install");
    EXPECT_EQ(text.CompareNoCase("INSTALL"), 0);
    EXPECT_LT(text.CompareNoCase("installs"), 0);
    // Compare goes by character code, and a lower-case n (0x6E) sorts above N (0x4E).
    EXPECT_GT(text.Compare("INSTALL"), 0);
    EXPECT_TRUE(text == "Install");
    CString upper(text);
    upper.MakeUpper();
    EXPECT_STREQ(upper, "INSTALL");
}

TEST(CStringTest, ABufferWrittenInPlaceIsReleasedAtItsNul) {
    CString text;
    char* buffer = text.GetBuffer(16);
    std::strcpy(buffer, "written");
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 7);
    // The old contents must survive GetBuffer: changing index 1 turns "written" into "wRitten",
    // and ReleaseBuffer(4) keeps "wRit".
    text.GetBuffer(3)[1] = 'R';
    text.ReleaseBuffer(4);
    EXPECT_STREQ(text, "wRit");
}

TEST(CStringTest, TrimsBlanksAtEitherEnd) {
    CString text("  two words \t");
    text.TrimLeft();
    EXPECT_STREQ(text, "two words \t");
    text.TrimRight();
    EXPECT_STREQ(text, "two words");
}

}  // namespace
