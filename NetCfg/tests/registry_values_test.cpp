/*
 * Checks the helpers that read and write single registry values as strings, lists, DWORDs, binary
 * data and numbers in text form. Most cases either write with a helper and inspect the raw bytes
 * with Value and Text, or store raw bytes with Put and read them through a helper, so an error
 * shared by writer and reader cannot cancel out. Output variables and buffers are preset to a
 * recognisable pattern, which shows whether a failed read left them alone.
 */
#include "hvxwcfg/registry_values.h"

#include <array>
#include <string>

#include "hvxwcfg/registry_keys.h"
#include "hvxwcfg/registry_numbers.h"
#include "registry_fixture.h"
#include "win32/last_error.h"

namespace hvxwcfg {
namespace {

using namespace std::string_literals;

class RegistryValuesTest : public RegistryFixture {};

TEST_F(RegistryValuesTest, AnEmptySubKeyWorksOnTheGivenKeyAndLeavesItOpen) {
    HKEY key = CreateRegKeyPath(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_NE(key, 0u);
    ASSERT_EQ(registry.OpenHandleCount(), 1u);
    // Null and "" must both mean the given key itself.
    for (LPCSTR empty : {static_cast<LPCSTR>(nullptr), ""}) {
        EXPECT_TRUE(WriteRegString(key, empty, "Name", "station"));
        std::array<CHAR, kRegTextBufferSize> text{};
        EXPECT_TRUE(ReadRegString(key, empty, "Name", text.data()));
        EXPECT_STREQ(text.data(), "station");
        // Still 1: the helpers neither closed the caller's key nor left a second one open.
        EXPECT_EQ(registry.OpenHandleCount(), 1u);
    }
    // The stored data includes the ending null, 8 bytes for "station".
    EXPECT_EQ(Text("Name"), "station\0"s);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryValuesTest, SubKeysAreCreatedByWritersClosedAfterwardsAndMissingForReaders) {
    // The key does not exist yet, so the writer has to create the whole path and then close it.
    EXPECT_TRUE(WriteRegDword(HKEY_LOCAL_MACHINE, kKey, "Radio", 1));
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
    // The preset 77 must survive the failed read, and the reader must not create the missing key
    // as a writer would.
    DWORD value = 77;
    SetLastError(0);
    EXPECT_FALSE(ReadRegDword(HKEY_LOCAL_MACHINE, R"(Software\Missing)", "Radio", &value));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(registry.KeyExists(R"(HKEY_LOCAL_MACHINE\Software\Missing)"));
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(RegistryValuesTest, StringsFitTheBufferUpTo259Bytes) {
    // The size includes the ending null: 258 + 1 = 259 bytes fit, while 259 + 1 = 260 are refused.
    Put("Fits", REG_SZ, std::string(258, 'a') + '\0');
    Put("TooLong", REG_SZ, std::string(259, 'b') + '\0');
    std::array<CHAR, kRegTextBufferSize> text{};
    EXPECT_TRUE(ReadRegString(HKEY_LOCAL_MACHINE, kKey, "Fits", text.data()));
    EXPECT_EQ(std::string(text.data()), std::string(258, 'a'));
    // Refilled, so that text[0] shows whether the refused read wrote anything.
    text.fill('x');
    EXPECT_FALSE(ReadRegString(HKEY_LOCAL_MACHINE, kKey, "TooLong", text.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(text[0], 'x');
}

TEST_F(RegistryValuesTest, ReadRegStringExEndsWhatItReadsWhateverTheType) {
    // Three bytes stored without a null. Reading them with size 3 still gives a C string, so the
    // null lands in text[3]: a caller's buffer needs one byte more than the size it passes.
    Put("Bytes", REG_BINARY, "abc");
    std::array<CHAR, 8> text;
    text.fill('x');
    EXPECT_TRUE(ReadRegStringEx(HKEY_LOCAL_MACHINE, kKey, "Bytes", text.data(), 3));
    EXPECT_STREQ(text.data(), "abc");
    EXPECT_FALSE(ReadRegStringEx(HKEY_LOCAL_MACHINE, kKey, "Bytes", text.data(), 2));
}

TEST_F(RegistryValuesTest, MultiStringsAreWrittenWithTheirLengthAndReadBackAsEndedLists) {
    EXPECT_EQ(MultiStringLength("\0"), 2u);
    EXPECT_EQ(MultiStringLength("one\0two\0"), 9u);
    EXPECT_TRUE(WriteRegMultiString(HKEY_LOCAL_MACHINE, kKey, "List", "one\0two\0"));
    EXPECT_EQ(Value("List")->type, REG_MULTI_SZ);
    EXPECT_EQ(Text("List"), "one\0two\0\0"s);

    struct Case {
        std::string stored;
        bool read;
        std::string list;  // through the end of the list
    };
    // The nulls that end the list need room too: 258 characters and their null are 259 bytes, and
    // the list's null makes 260. 259 characters without any null would need 261 and are refused.
    const Case cases[] = {
        {"one\0two\0\0"s, true, "one\0two\0\0"s},
        {"one\0two"s, true, "one\0two\0\0"s},  // an unended value is ended as a list
        {""s, true, "\0"s},
        {std::string(258, 'm') + '\0', true, std::string(258, 'm') + "\0\0"s},
        {std::string(259, 'm'), false, ""},  // no room left to end it
        {std::string(260, 'm'), false, ""},
    };
    for (const Case& c : cases) {
        Put("Raw", REG_MULTI_SZ, c.stored);
        std::array<CHAR, kRegTextBufferSize> buffer;
        buffer.fill('x');
        EXPECT_EQ(ReadRegMultiString(HKEY_LOCAL_MACHINE, kKey, "Raw", buffer.data()), c.read)
            << c.stored.size();
        if (c.read) {
            // Compared by length, because a C-string comparison would stop at the first null
            // inside the list.
            EXPECT_EQ(std::string(buffer.data(), c.list.size()), c.list);
        } else {
            EXPECT_EQ(buffer[0], 'x');
        }
    }
}

TEST_F(RegistryValuesTest, DwordsAreFourLittleEndianBytesReadFromAnyType) {
    EXPECT_TRUE(WriteRegDword(HKEY_LOCAL_MACHINE, kKey, "Number", 0x12345678));
    EXPECT_EQ(Value("Number")->type, REG_DWORD);
    EXPECT_EQ(Text("Number"), "\x78\x56\x34\x12"s);

    struct Case {
        std::string stored;
        bool read;
        DWORD value;
    };
    // In the second case just the bytes 31 00 are stored; copying them over the preset alone would
    // give 0xAAAA0031 instead of 0x31. The third has five bytes, too many for a DWORD, so the read
    // fails and the preset stays.
    const Case cases[] = {
        {"\x78\x56\x34\x12"s, true, 0x12345678},
        {"1\0"s, true, 0x31},  // shorter values are zero-extended, not mixed with the preset
        {"12345"s, false, 0xAAAAAAAA},
    };
    for (const Case& c : cases) {
        Put("Raw", REG_SZ, c.stored);
        DWORD value = 0xAAAAAAAA;
        EXPECT_EQ(ReadRegDword(HKEY_LOCAL_MACHINE, kKey, "Raw", &value), c.read) << c.stored;
        EXPECT_EQ(value, c.value) << c.stored;
    }
}

TEST_F(RegistryValuesTest, BinaryWritesAreLimitedTo2048BytesWithoutTouchingTheRegistry) {
    const std::string data(2049, '\x5A');
    const auto* bytes = reinterpret_cast<const BYTE*>(data.data());
    EXPECT_FALSE(WriteRegBinary(HKEY_LOCAL_MACHINE, kKey, "Blob", bytes, 2049));
    EXPECT_FALSE(WriteRegBinary(HKEY_LOCAL_MACHINE, kKey, "Blob", bytes, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The sizes 2049 and 0 are refused before the key is opened for writing, so not even the key
    // was created.
    EXPECT_FALSE(registry.KeyExists(kKeyPath));

    EXPECT_TRUE(WriteRegBinary(HKEY_LOCAL_MACHINE, kKey, "Blob", bytes, 2048));
    EXPECT_EQ(Value("Blob")->type, REG_BINARY);
    EXPECT_EQ(Value("Blob")->data.size(), 2048u);

    std::array<BYTE, 2048> buffer{};
    // The size goes in as the buffer's capacity and comes back as the bytes read. After a read
    // that fails for lack of room it keeps the 100 passed in, so it does not tell the size needed.
    DWORD size = 100;
    EXPECT_FALSE(ReadRegBinary(HKEY_LOCAL_MACHINE, kKey, "Blob", buffer.data(), &size));
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(buffer[0], 0);
    size = buffer.size();
    EXPECT_TRUE(ReadRegBinary(HKEY_LOCAL_MACHINE, kKey, "Blob", buffer.data(), &size));
    EXPECT_EQ(size, 2048u);
    EXPECT_EQ(buffer[2047], 0x5A);
}

TEST_F(RegistryValuesTest, NumbersAreWrittenAsSignedDecimalAndUpperCaseHexText) {
    struct Case {
        DWORD value;
        std::string decimal;
        std::string hex;
    };
    // Decimal text takes the 32 bits as signed, so 0x80000000 becomes -2147483648; hex text has no
    // prefix or leading zeros. Reading either one back restores the same bits.
    const Case cases[] = {
        {0, "0", "0"},
        {255, "255", "FF"},
        {0x80000000, "-2147483648", "80000000"},
        {0xFFFFFFFF, "-1", "FFFFFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(WriteRegNumber(HKEY_LOCAL_MACHINE, kKey, "Decimal", c.value));
        EXPECT_TRUE(WriteRegHexNumber(HKEY_LOCAL_MACHINE, kKey, "Hex", c.value));
        EXPECT_EQ(Value("Decimal")->type, REG_SZ);
        EXPECT_EQ(Text("Decimal"), c.decimal + '\0');
        EXPECT_EQ(Text("Hex"), c.hex + '\0');
        DWORD decimal = 0;
        DWORD hex = 0;
        EXPECT_TRUE(ReadRegNumber(HKEY_LOCAL_MACHINE, kKey, "Decimal", &decimal));
        EXPECT_TRUE(ReadRegHexNumber(HKEY_LOCAL_MACHINE, kKey, "Hex", &hex));
        EXPECT_EQ(decimal, c.value);
        EXPECT_EQ(hex, c.value);
    }
}

TEST_F(RegistryValuesTest, NumberTextConvertsAsTheCLibraryDoesIn32Bits) {
    struct Case {
        const char* text;
        DWORD decimal;
        DWORD hex;
    };
    // Reading stops at the first character that is no digit of the base: "12abc" is 12 in decimal
    // but 0x12ABC in hex. Too large a number becomes 0xFFFFFFFF whatever its sign, so
    // "-4294967296" does not wrap to 0, while "-1" fits and is negated. The ten digits of
    // "4294967295" overflow as hex. In "0Xg" no digit follows the prefix, so just the 0 counts.
    const Case cases[] = {
        {"12abc", 12, 0x12ABC},
        {"  \t+42", 42, 0x42},
        {"xyz", 0, 0},
        {"", 0, 0},
        {"-1", 0xFFFFFFFF, 0xFFFFFFFF},
        {"-0", 0, 0},
        {"4294967295", 0xFFFFFFFF, 0xFFFFFFFF},
        {"4294967296", 0xFFFFFFFF, 0xFFFFFFFF},
        {"-4294967296", 0xFFFFFFFF, 0xFFFFFFFF},
        {"99999999999999999999", 0xFFFFFFFF, 0xFFFFFFFF},
        {"0x1F", 0, 0x1F},
        {"0Xg", 0, 0},
        {"FFFFFFFF0", 0, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        Put("Decimal", REG_SZ, std::string(c.text) + '\0');
        // The preset is not 0, so a 0 for text without digits is known to come from the read.
        DWORD decimal = 1234;
        DWORD hex = 1234;
        EXPECT_TRUE(ReadRegNumber(HKEY_LOCAL_MACHINE, kKey, "Decimal", &decimal));
        EXPECT_TRUE(ReadRegHexNumber(HKEY_LOCAL_MACHINE, kKey, "Decimal", &hex));
        EXPECT_EQ(decimal, c.decimal) << c.text;
        EXPECT_EQ(hex, c.hex) << c.text;
    }
    // A missing value fails and leaves the output alone, whereas text without digits, such as
    // "xyz", succeeds with 0.
    DWORD untouched = 1234;
    EXPECT_FALSE(ReadRegNumber(HKEY_LOCAL_MACHINE, kKey, "Missing", &untouched));
    EXPECT_EQ(untouched, 1234u);
}

}  // namespace
}  // namespace hvxwcfg
