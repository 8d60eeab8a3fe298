/*
 * Checks the conversions between bytes and wide characters against an outside table and at their
 * edges. One test takes each byte from 1 to 255 to a wide character and back, with iconv as the
 * second opinion. The others cover terminator counting and size queries, characters without a
 * byte, and failures, which must answer 0, set the error code and leave the output alone.
 */
#include "win32/code_page_api.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <optional>

#include "win32/last_error.h"
#include "win32/registry.h"

namespace {

// The C library's own Windows-1252 table, an independent reading of the code page; it leaves
// the five unassigned bytes out.
std::optional<char16_t> IconvFromCodePage(unsigned char byte) {
    // Naming the byte order keeps iconv from writing a byte order mark ahead of the character.
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    char in = static_cast<char>(byte);
    std::array<char, 4> out{};
    char* in_ptr = &in;
    char* out_ptr = out.data();
    std::size_t in_left = 1;
    std::size_t out_left = out.size();
    const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // The low byte comes first: byte 0x80 gives AC 20, which joins to 0x20AC.
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                 (static_cast<unsigned char>(out[1]) << 8));
}

TEST(CodePageApiTest, EveryByteRoundTripsAndAgreesWithTheCLibrary) {
    int compared = 0;
    for (int byte = 1; byte < 256; ++byte) {
        const char text[] = {static_cast<char>(byte)};
        WCHAR wide = 0;
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 1, &wide, 1), 1);
        if (const auto expected = IconvFromCodePage(static_cast<unsigned char>(byte))) {
            EXPECT_EQ(wide, *expected) << byte;
            ++compared;
        }
        char back = 0;
        // Starts as TRUE so that the check below proves the call cleared it.
        BOOL used_default = TRUE;
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &wide, 1, &back, 1, nullptr, &used_default), 1);
        EXPECT_EQ(static_cast<unsigned char>(back), byte);
        EXPECT_FALSE(used_default);
    }
    EXPECT_EQ(compared, 250);  // all but NUL and the five unassigned bytes
}

TEST(CodePageApiTest, TerminatedTextsCountTheirTerminatorAndSizesCanBeAsked) {
    // A length of -1 means the text runs to its NUL, which is counted: four characters and the NUL
    // make 5. The output size 0 asks only for the count.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "caf\xE9", -1, nullptr, 0), 5);
    std::array<WCHAR, 5> wide{};
    ASSERT_EQ(MultiByteToWideChar(1252, 0, "caf\xE9", -1, wide.data(), 5), 5);
    EXPECT_EQ(std::u16string(wide.data()), u"caf\u00E9");

    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20AC1", -1, nullptr, 0, nullptr, nullptr), 3);
    std::array<char, 3> bytes{};
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20AC1", -1, bytes.data(), 3, nullptr, nullptr), 3);
    // The literal is split because a hex escape takes every hex digit after it, and "\x801" would
    // be one escape.
    EXPECT_STREQ(bytes.data(),
                 "\x80"
                 "1");
}

TEST(CodePageApiTest, CharactersTheCodePageLacksBecomeTheDefaultCharacter) {
    // A surrogate pair is one character and so one default character; a lone half is one too.
    const char16_t text[] = u"a\u4E2D\U0001F600\xD800z";
    std::array<char, 8> bytes{};
    BOOL used_default = FALSE;
    // Six bytes come back: a, three default characters, z and the NUL.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), 8, nullptr, &used_default), 6);
    EXPECT_STREQ(bytes.data(), "a???z");
    EXPECT_TRUE(used_default);
    const char star = '*';
    // With a length of 1 instead of -1, no terminator is counted, so the answer is 1.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u4E2D", 1, bytes.data(), 8, &star, nullptr), 1);
    EXPECT_EQ(bytes[0], '*');
}

TEST(CodePageApiTest, FailuresAnswerZeroAndLeaveTheirCode) {
    struct Case {
        UINT code_page;
        INT in_length;
        INT out_size;
        DWORD error;
    };
    const Case cases[] = {
        {65001, -1, 8, ERROR_INVALID_PARAMETER},  // only the machine's code page is known
        {CP_ACP, 0, 8, ERROR_INVALID_PARAMETER},
        {CP_ACP, -2, 8, ERROR_INVALID_PARAMETER},
        {CP_ACP, -1, 3, ERROR_INSUFFICIENT_BUFFER},  // "abc" needs 4 with its terminator
    };
    for (const Case& c : cases) {
        // The first element is marked so that a failed call can be seen to write nothing, not even
        // the part that would fit in the buffer of 3.
        std::array<WCHAR, 8> wide{u'x'};
        // Cleared before each call so that a code left by the previous one can't pass for this
        // one's.
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(c.code_page, 0, "abc", c.in_length, wide.data(), c.out_size),
                  0);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(wide[0], u'x');
        std::array<char, 8> bytes{'x'};
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(c.code_page, 0, u"abc", c.in_length, bytes.data(), c.out_size,
                                      nullptr, nullptr),
                  0);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(bytes[0], 'x');
    }
}

}  // namespace
