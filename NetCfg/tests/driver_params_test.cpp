/*
 * Checks the table-driven transfer between a structure in memory and the values of a registry key.
 * Each test builds a table of rows, which give a value's name, its type, its width and its place
 * in the structure, and ends it with a nameless row. It then runs the load, the store or both
 * against the fixture's registry, and compares the bytes of the values, the fields and the
 * returned status. Many tests also count open handles, since a transfer must close what it opened
 * on failure as well as on success.
 */
#include "hvxwcfg/driver_params.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "hvxwcfg/registry_keys.h"
#include "hvxwcfg/registry_values.h"
#include "registry_fixture.h"

namespace hvxwcfg {
namespace {

using namespace std::string_literals;

// The fields differ in width on purpose, so that a row that reads or writes the wrong number of
// bytes shows up in the comparison.
struct Settings {
    DWORD channel;
    DWORD rts;
    WORD fragment;
    BYTE power;
    DWORD mask;
    WORD hex_word;
    BYTE hex_byte;
    CHAR ssid[33];
    WCHAR station[16];
};

// A minimum and maximum of 0 together mean that the number is not bounded: the Channel row below
// has both at 0 and still carries 0x80000001 unchanged. The parameters stand in another order than
// the row's fields, with the ones most often given first.
DriverParamEntry NumberRow(LPCSTR name, DWORD type, DWORD width, std::size_t offset,
                           DWORD fallback = 0, DWORD minimum = 0, DWORD maximum = 0,
                           DWORD required = 0) {
    return {name,    required, type, 0, width, static_cast<DWORD>(offset), {.number = fallback},
            minimum, maximum,  0};
}

// The capacity counts bytes, not characters, and includes the terminator. Without a fallback, a
// missing value that is not required loads as an empty text.
DriverParamEntry TextRow(LPCSTR name, DWORD kind, DWORD capacity, std::size_t offset,
                         LPCSTR fallback = nullptr, DWORD required = 0) {
    return {name,
            required,
            DRIVER_PARAM_TEXT,
            kind,
            capacity,
            static_cast<DWORD>(offset),
            {.text = fallback},
            0,
            0,
            0};
}

// The null name ends a table. The table functions get no row count, so every table has to finish
// with this row.
constexpr DriverParamEntry kEnd{};

// Every row type and width.
const DriverParamEntry kTable[] = {
    NumberRow("Channel", DRIVER_PARAM_DWORD, 4, offsetof(Settings, channel)),
    NumberRow("RTSThreshold", DRIVER_PARAM_DECIMAL_TEXT, 0, offsetof(Settings, rts)),
    NumberRow("FragThreshold", DRIVER_PARAM_DECIMAL_TEXT, 2, offsetof(Settings, fragment)),
    NumberRow("TxPower", DRIVER_PARAM_DWORD, 1, offsetof(Settings, power)),
    NumberRow("Mask", DRIVER_PARAM_HEX_TEXT, 4, offsetof(Settings, mask)),
    NumberRow("HexWord", DRIVER_PARAM_HEX_TEXT, 2, offsetof(Settings, hex_word)),
    NumberRow("HexByte", DRIVER_PARAM_DWORD, 1, offsetof(Settings, hex_byte)),
    TextRow("SSID", 0, sizeof(Settings::ssid), offsetof(Settings, ssid)),
    TextRow("StationName", DRIVER_PARAM_UTF16, sizeof(Settings::station),
            offsetof(Settings, station)),
    kEnd,
};

class DriverParamsTest : public RegistryFixture {
  protected:
    LONG Load(void* structure, const DriverParamEntry* table) {
        return LoadDriverParams(HKEY_LOCAL_MACHINE, kKey, structure, table);
    }
};

TEST_F(DriverParamsTest, CountStopsAtTheRowWithoutAName) {
    EXPECT_EQ(CountDriverParams(kTable), 9u);
    EXPECT_EQ(CountDriverParams(&kEnd), 0u);
    // No table at all counts as an empty one.
    EXPECT_EQ(CountDriverParams(nullptr), 0u);
}

TEST_F(DriverParamsTest, EveryRowTypeAndWidthRoundTrips) {
    Settings stored{};
    // The numbers here and below mostly have their top bit set, so that a wrong sign extension or
    // a lost upper byte would change them.
    stored.channel = 0x80000001;
    stored.rts = 0xFFFFFFFF;
    stored.fragment = 0xFFFF;
    stored.power = 0xFE;
    stored.mask = 0xDEADBEEF;
    stored.hex_word = 0xABCD;
    stored.hex_byte = 0x7F;
    std::strcpy(stored.ssid, "Caf\xE9 \x80");
    // The same text as the SSID, in UTF-16: the ANSI bytes E9 and 80 correspond to U+00E9 and
    // U+20AC in the Western code page.
    std::u16string station = u"Caf\u00E9 \u20AC";
    // One more than the size takes the terminator along: 7 characters, or 14 bytes, of the field's
    // 32. The store refuses a text that has none.
    std::memcpy(stored.station, station.c_str(), (station.size() + 1) * sizeof(WCHAR));

    ASSERT_EQ(StoreDriverParams(HKEY_LOCAL_MACHINE, kKey, &stored, kTable), ERROR_SUCCESS);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
    EXPECT_EQ(Value("Channel")->type, REG_DWORD);
    EXPECT_EQ(Text("Channel"), "\x01\0\0\x80"s);
    // A full DWORD is written as a signed decimal, so 0xFFFFFFFF becomes -1, and the load has to
    // turn it back into the same bits. The two-byte field below is widened without a sign and
    // gives 65535. This row's width of 0 works as four bytes.
    EXPECT_EQ(Text("RTSThreshold"), "-1\0"s);
    EXPECT_EQ(Text("FragThreshold"), "65535\0"s);
    // A one-byte field still makes a four-byte value, with the upper bytes zero.
    EXPECT_EQ(Text("TxPower"), "\xFE\0\0\0"s);
    EXPECT_EQ(Text("Mask"), "DEADBEEF\0"s);
    EXPECT_EQ(Text("HexWord"), "ABCD\0"s);
    EXPECT_EQ(Text("SSID"), "Caf\xE9 \x80\0"s);
    EXPECT_EQ(Value("StationName")->type, REG_SZ);
    EXPECT_EQ(Text("StationName"), "Caf\xE9 \x80\0"s);  // the registry holds ANSI text

    Settings loaded;
    // The fill makes a field that the load skips, or writes only in part, differ from the stored
    // one.
    std::memset(&loaded, 0xCC, sizeof loaded);
    ASSERT_EQ(Load(&loaded, kTable), ERROR_SUCCESS);
    EXPECT_EQ(loaded.channel, stored.channel);
    EXPECT_EQ(loaded.rts, stored.rts);
    EXPECT_EQ(loaded.fragment, stored.fragment);
    EXPECT_EQ(loaded.power, stored.power);
    EXPECT_EQ(loaded.mask, stored.mask);
    EXPECT_EQ(loaded.hex_word, stored.hex_word);
    EXPECT_EQ(loaded.hex_byte, stored.hex_byte);
    EXPECT_STREQ(loaded.ssid, stored.ssid);
    EXPECT_EQ(std::u16string(loaded.station), station);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

// The row allows 1 to 3 with a default of 2. A stored 7 is therefore pulled down to 3 and a stored
// 0 raised to 1, while an absent value or one of an unusable type gives 2. None of this is an
// error, because the row is not required.
TEST_F(DriverParamsTest, NumbersAreBoundedAndDefaultedWhenLoaded) {
    struct Case {
        bool present;
        DWORD type;
        std::string stored;
        DWORD loaded;
    };
    const Case cases[] = {
        {false, REG_DWORD, "", 2},
        {true, REG_DWORD, "\x07\0\0\0"s, 3},
        {true, REG_DWORD, "\0\0\0\0"s, 1},
        {true, REG_BINARY, "\x03\0\0\0"s, 3},  // a 4-byte binary value reads as a number
        {true, REG_BINARY, "\x03\0"s, 2},      // any other one takes the default
        {true, REG_SZ, "3\0"s, 2},
    };
    const DriverParamEntry table[] = {NumberRow("Density", DRIVER_PARAM_DWORD, 4, 0, 2, 1, 3),
                                      kEnd};
    for (const Case& c : cases) {
        // Without this, the value of the case before would still be there for a case that wants it
        // absent.
        registry.RemoveValue(kKeyPath, "Density");
        if (c.present) {
            Put("Density", c.type, c.stored);
        }
        // Zero lies outside the row's range, so it cannot be mistaken for a loaded number.
        DWORD density = 0;
        EXPECT_EQ(Load(&density, table), ERROR_SUCCESS);
        EXPECT_EQ(density, c.loaded) << c.type << " " << c.stored.size();
    }
}

TEST_F(DriverParamsTest, RequiredRowsEndTheLoadWithTheirError) {
    // Each value has the type that its row does not take: a text for the DWORD row and a DWORD for
    // the decimal text row.
    Put("Number", REG_SZ, "5\0"s);
    Put("Text", REG_DWORD, "\x05\0\0\0"s);
    struct Case {
        DriverParamEntry row;
        LONG status;
    };
    // The rows are required and also carry a default, 9 or "x". The default must not step in: a
    // wrong type and a missing value each end the load with their own error.
    const Case cases[] = {
        {NumberRow("Number", DRIVER_PARAM_DWORD, 4, 4, 9, 0, 0, 1), ERROR_INVALID_DATA},
        {NumberRow("Text", DRIVER_PARAM_DECIMAL_TEXT, 4, 4, 9, 0, 0, 1), ERROR_INVALID_DATA},
        {NumberRow("Missing", DRIVER_PARAM_DWORD, 4, 4, 9, 0, 0, 1), ERROR_FILE_NOT_FOUND},
        {TextRow("Missing", 0, 8, 4, "x", 1), ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // The rows fill offsets 0, 4 and 8. First and Last have no stored value and would each
        // load their default of 1, so a field that is still 0 shows a row that was never carried
        // out.
        const DriverParamEntry table[] = {NumberRow("First", DRIVER_PARAM_DWORD, 4, 0, 1), c.row,
                                          NumberRow("Last", DRIVER_PARAM_DWORD, 4, 8, 1), kEnd};
        DWORD fields[3] = {0, 0, 0};
        EXPECT_EQ(Load(fields, table), c.status) << c.row.name;
        EXPECT_EQ(fields[0], 1u);  // earlier rows are done, later ones not
        EXPECT_EQ(fields[1], 0u);
        EXPECT_EQ(fields[2], 0u);
        EXPECT_EQ(registry.OpenHandleCount(), 0u);
    }
}

TEST_F(DriverParamsTest, TextsMustFitTheirFieldWithTheirTerminator) {
    Put("Ended", REG_SZ, "abc\0"s);
    Put("Unended", REG_SZ, "abc"s);
    Put("Empty", REG_SZ, ""s);
    struct Case {
        DriverParamEntry row;
        LONG status;
        std::string field;  // through its terminator
    };
    // Sizes are tried at the limit and one byte below it. "abc" with its terminator needs 4 bytes
    // as ANSI and 8 as UTF-16, so 3 and 7 are refused rather than cut short. The default text has
    // to fit in the same way, and an empty text still needs one byte.
    const Case cases[] = {
        {TextRow("Ended", 0, 4, 0), ERROR_SUCCESS, "abc\0"s},
        {TextRow("Ended", 0, 3, 0), ERROR_INVALID_DATA, ""},
        {TextRow("Unended", 0, 4, 0), ERROR_SUCCESS, "abc\0"s},  // ended by the load
        {TextRow("Unended", 0, 3, 0), ERROR_INVALID_DATA, ""},
        {TextRow("Empty", 0, 1, 0), ERROR_SUCCESS, "\0"s},
        {TextRow("Missing", 0, 4, 0, "def"), ERROR_SUCCESS, "def\0"s},
        {TextRow("Missing", 0, 3, 0, "def"), ERROR_INVALID_DATA, ""},
        {TextRow("Missing", 0, 1, 0), ERROR_SUCCESS, "\0"s},
        {TextRow("Ended", DRIVER_PARAM_UTF16, 8, 0), ERROR_SUCCESS, "a\0b\0c\0\0\0"s},
        {TextRow("Ended", DRIVER_PARAM_UTF16, 7, 0), ERROR_INVALID_DATA, ""},
    };
    for (const Case& c : cases) {
        const DriverParamEntry table[] = {c.row, kEnd};
        char field[16];
        // The fill shows two things: a refused text leaves the field as it was, and a terminator
        // found after loading "abc" was written by the load.
        std::memset(field, 'x', sizeof field);
        EXPECT_EQ(Load(field, table), c.status) << c.row.name << " " << c.row.size;
        const std::string expected = c.status == ERROR_SUCCESS ? c.field : "xxxx";
        // Compared by length, because the expected UTF-16 bytes contain zeros that would end a C
        // string comparison early.
        EXPECT_EQ(std::string(field, expected.size()), expected) << c.row.name;
    }
}

TEST_F(DriverParamsTest, RowsOfUnknownTypeOrWidthAreInvalidData) {
    // An unknown type, then two widths that no number row has. Channel is not in the registry, yet
    // the load gives an error and not the default, so a malformed row counts as a failure even
    // when it is not required.
    const DriverParamEntry rows[] = {
        NumberRow("Channel", 2, 4, 0),
        NumberRow("Channel", DRIVER_PARAM_DWORD, 3, 0, 1),
        NumberRow("Channel", DRIVER_PARAM_HEX_TEXT, 8, 0, 1),
    };
    for (const DriverParamEntry& row : rows) {
        const DriverParamEntry table[] = {row, kEnd};
        DWORD field = 1;
        EXPECT_EQ(Load(&field, table), ERROR_INVALID_DATA);
        EXPECT_EQ(StoreDriverParams(HKEY_LOCAL_MACHINE, kKey, &field, table), ERROR_INVALID_DATA);
    }
    EXPECT_FALSE(Value("Channel"));
}

TEST_F(DriverParamsTest, StoreBoundsNumbersAndRefusesTextsWithoutTerminator) {
    const DriverParamEntry bounded[] = {
        NumberRow("Density", DRIVER_PARAM_DECIMAL_TEXT, 1, 0, 2, 1, 3), kEnd};
    // The bounds hold on the way out too: 9 is over the maximum of 3, so "3" is written.
    const BYTE density = 9;
    ASSERT_EQ(StoreDriverParams(HKEY_LOCAL_MACHINE, kKey, &density, bounded), ERROR_SUCCESS);
    EXPECT_EQ(Text("Density"), "3\0"s);

    // The text fills its array to the last byte. The store may look for a terminator only within
    // the row's size, 4 bytes here and 2 wide characters below, and has to fail when it finds
    // none.
    const char ansi[4] = {'a', 'b', 'c', 'd'};
    const DriverParamEntry ansi_row[] = {TextRow("Name", 0, sizeof ansi, 0), kEnd};
    EXPECT_EQ(StoreDriverParams(HKEY_LOCAL_MACHINE, kKey, ansi, ansi_row), ERROR_INVALID_DATA);
    const WCHAR wide[2] = {u'a', u'b'};
    const DriverParamEntry wide_row[] = {TextRow("Name", DRIVER_PARAM_UTF16, sizeof wide, 0), kEnd};
    EXPECT_EQ(StoreDriverParams(HKEY_LOCAL_MACHINE, kKey, wide, wide_row), ERROR_INVALID_DATA);
    EXPECT_FALSE(Value("Name"));
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(DriverParamsTest, AnEmptyPathWorksOnTheCallersKeyAndLeavesItOpen) {
    const HKEY key = CreateRegKeyPath(HKEY_LOCAL_MACHINE, kKey);
    const DriverParamEntry table[] = {NumberRow("Channel", DRIVER_PARAM_DECIMAL_TEXT, 4, 0, 1),
                                      kEnd};
    DWORD channel = 11;
    EXPECT_EQ(StoreDriverParams(key, "", &channel, table), ERROR_SUCCESS);
    // Cleared so that the 11 below can come only from the registry; the row's default would give
    // 1.
    channel = 0;
    EXPECT_EQ(LoadDriverParams(key, "", &channel, table), ERROR_SUCCESS);
    EXPECT_EQ(channel, 11u);
    // The one open handle is the caller's own. The write that follows shows that it still works,
    // and closing it remains the caller's task.
    EXPECT_EQ(registry.OpenHandleCount(), 1u);
    EXPECT_TRUE(WriteRegDword(key, nullptr, "StillOpen", 1));
    RegCloseKey(key);
}

TEST_F(DriverParamsTest, AFailedKeyPathGivesItsError) {
    const DriverParamEntry table[] = {NumberRow("Channel", DRIVER_PARAM_DWORD, 4, 0, 1), kEnd};
    DWORD channel = 0;
    // A single key name of 300 characters, where the registry allows 255.
    const std::string too_long(300, 'k');
    // The row is not required and has a default, but defaults cover only missing values. When the
    // key itself cannot be had, the load reports the error.
    EXPECT_EQ(LoadDriverParams(HKEY_LOCAL_MACHINE, too_long.c_str(), &channel, table),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(StoreDriverParams(HKEY_LOCAL_MACHINE, too_long.c_str(), &channel, table),
              ERROR_INVALID_PARAMETER);
}

// The tray program's variant: its own number-as-text functions, used for both text types.
BOOL ReadAsDword(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value) {
    return ReadRegDword(key, sub_key, name, value);
}
BOOL WriteAsDword(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value) {
    return WriteRegDword(key, sub_key, name, value);
}

TEST_F(DriverParamsTest, NumberTextRowsUseTheGivenFunctions) {
    // A reading and a writing function for each of the two text types, all four going through
    // DWORD values here.
    const DriverParamNumberText as_dword{ReadAsDword, WriteAsDword, ReadAsDword, WriteAsDword};
    const DriverParamEntry table[] = {NumberRow("EnableRadio", DRIVER_PARAM_DECIMAL_TEXT, 4, 0, 1),
                                      kEnd};
    // The stored 0 and the default 1 differ, which lets the last check tell them apart.
    DWORD radio = 0;
    ASSERT_EQ(StoreDriverParams(HKEY_LOCAL_MACHINE, kKey, &radio, table, as_dword), ERROR_SUCCESS);
    EXPECT_EQ(Value("EnableRadio")->type, REG_DWORD);
    // The load still takes such rows only from text values: the default stands in.
    EXPECT_EQ(LoadDriverParams(HKEY_LOCAL_MACHINE, kKey, &radio, table, as_dword), ERROR_SUCCESS);
    EXPECT_EQ(radio, 1u);
}

}  // namespace
}  // namespace hvxwcfg
