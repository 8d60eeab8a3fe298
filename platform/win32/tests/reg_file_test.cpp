/*
 * Checks reading and writing of .reg files against texts in regedit's form. Import runs in two
 * steps: ParseRegText turns bytes into a list of changes or an error with its line, and
 * ApplyRegChanges carries the list out, so a broken file can be refused before the registry is
 * touched. Export goes straight from a registry to UTF-16 bytes. The tests cover each direction
 * against fixed texts, then a round trip in memory and one through the disk. Fixture files are
 * opened by relative path, so the working directory must be the one that holds "data".
 */
#include "win32/reg_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "regedit_text.h"

namespace hvw::win32 {
namespace {

using testing::AsRegeditWritesIt;
using testing::Convert;
using testing::FromExport;
using testing::WithCrLf;

// Takes the length from the view, so inner NULs are kept and no terminator is added. Callers with
// NULs in their data must give the length themselves.
std::vector<BYTE> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Opened as binary so that line ends reach the parser unchanged. A file that cannot be opened
// fails the test but does not stop it; the caller goes on with an empty text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Registry strings are stored with their terminating NUL, which this adds; Bytes is for data where
// that NUL must be absent or placed by hand.
std::vector<BYTE> Text(std::string_view s) {
    return Bytes(std::string(s) + '\0');
}

RegistryValue Value(std::string name, DWORD type, std::vector<BYTE> data) {
    return RegistryValue{std::move(name), type, std::move(data)};
}

constexpr std::string_view kWireless = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Vendor\Wireless LAN)";

// The contents of the fixture file as the registry should hold them, shared by both encodings of
// the import. Names and text are in the machine's code page, one byte a character, so the accented
// e is E9 and not its two UTF-8 bytes.
void ExpectFixtureValues(const Registry& registry) {
    // Compared as a list, so the order of the values counts too. The multi-string is given as 9
    // bytes: "one" and "two" with a NUL each make 8, and the closing NUL is the ninth.
    const std::vector<RegistryValue> expected{
        Value("", REG_SZ, Text("Default text")),
        Value("Path", REG_SZ, Text(R"(C:\Program Files\Vendor)")),
        Value("Quote", REG_SZ, Text(R"(say "hi")")),
        Value("Count", REG_DWORD, {0x2a, 0, 0, 0}),
        Value("Blob", REG_BINARY, {0x00, 0x01, 0x02, 0xff}),
        Value("Expand", REG_EXPAND_SZ, Text("%SystemRoot%")),
        Value("Multi", REG_MULTI_SZ, Bytes(std::string_view("one\0two\0\0", 9))),
        Value("Qword", 11, {1, 0, 0, 0, 0, 0, 0, 0}),
        Value("None", REG_NONE, {}),
        Value("Caf\xE9", REG_SZ, Text("na\xEFve \x80")),
    };
    EXPECT_EQ(registry.Values(kWireless), expected);
    EXPECT_EQ(registry.SubKeyNames(R"(HKEY_LOCAL_MACHINE\SOFTWARE\Vendor)"),
              std::vector<std::string>{"Wireless LAN"});
}

TEST(RegFileImport, ReadsWhatRegeditWritesInUtf16AndTheSameTextInUtf8) {
    const std::string fixture = ReadText("data/regedit_export.reg");
    // The same text goes in twice: as UTF-16 with byte-order mark and CRLF, then as plain UTF-8 as
    // read from disk. Each round has a new registry, so the second cannot pass on what the first
    // left.
    for (const auto& bytes : {AsRegeditWritesIt(fixture), Bytes(fixture)}) {
        Registry registry;
        const RegParseResult parsed = ParseRegText(bytes, "regedit_export.reg");
        // Stops here on an error, because with no changes to apply the comparison would just
        // report every value as lost.
        ASSERT_FALSE(parsed.error) << parsed.error->Message();
        ApplyRegChanges(registry, parsed.changes);
        ExpectFixtureValues(registry);
    }
}

TEST(RegFileImport, ReadsRegedit4InTheMachineCodePage) {
    // Under this header the text is in the code page and so is the data of hex(2) and hex(7):
    // 25,54,4d,50,25,00 is "%TMP%" and its NUL, one byte a character. The version 5 header has two
    // bytes a character there.
    const std::string file =
        "REGEDIT4\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Vendor]\r\n"
        "\"Caf\xE9\"=\"na\xEFve\"\r\n"
        "\"Expand\"=hex(2):25,54,4d,50,25,00\r\n"
        "\"Multi\"=hex(7):61,00,62,00,00\r\n";
    Registry registry;
    const RegParseResult parsed = ParseRegText(Bytes(file), "old.reg");
    ASSERT_FALSE(parsed.error) << parsed.error->Message();
    ApplyRegChanges(registry, parsed.changes);
    const std::vector<RegistryValue> expected{
        Value("Caf\xE9", REG_SZ, Text("na\xEFve")),
        Value("Expand", REG_EXPAND_SZ, Text("%TMP%")),
        Value("Multi", REG_MULTI_SZ, Bytes(std::string_view("a\0b\0\0", 5))),
    };
    EXPECT_EQ(registry.Values(R"(HKEY_CURRENT_USER\Software\Vendor)"), expected);
}

TEST(RegFileImport, DeletesKeysAndValuesAndToleratesLayout) {
    Registry registry;
    // The old key has a child, so its deletion must take the whole branch. In the other key one
    // value is to go and one is to stay.
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Old\Child)", "n", 1);
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Keep)", "gone", 1);
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Keep)", "stays", 2);
    // Loose layout that must be accepted: comments, lines of blanks, a short root name in lower
    // case, spaces around signs and commas, deletion of things that do not exist. The hex data
    // runs over three lines, and the empty last one ends it after 01, 02, 03. A quoted "@" is a
    // value of that name; the unquoted sign would be the default value.
    const std::string file =
        "Windows Registry Editor Version 5.00\n"
        "; a comment\n"
        "[-HKEY_LOCAL_MACHINE\\Old]\n"
        "[-HKEY_LOCAL_MACHINE\\NeverThere]\n"
        "   \n"
        "[hklm\\keep]   \n"
        "  \"gone\" = -\n"
        "\"missing\"=-\n"
        "\"Data\"=hex: 01 , 02,\\\n"
        "\t 03,\\\n"
        "\n"
        "\"@\"=\"not the default\"\n"
        "\"Empty\"=\"\"\n";
    const RegParseResult parsed = ParseRegText(Bytes(file), "edit.reg");
    ASSERT_FALSE(parsed.error) << parsed.error->Message();
    ApplyRegChanges(registry, parsed.changes);

    EXPECT_FALSE(registry.KeyExists(R"(HKEY_LOCAL_MACHINE\Old)"));
    // Deleting a key that is not there must not create it, and "hklm\keep" has to find the
    // existing key instead of adding a second one in another case.
    EXPECT_EQ(registry.SubKeyNames("HKEY_LOCAL_MACHINE"), std::vector<std::string>{"Keep"});
    const std::vector<RegistryValue> expected{
        Value("stays", REG_DWORD, {2, 0, 0, 0}),
        Value("Data", REG_BINARY, {1, 2, 3}),
        Value("@", REG_SZ, Text("not the default")),
        Value("Empty", REG_SZ, {0}),
    };
    EXPECT_EQ(registry.Values(R"(HKEY_LOCAL_MACHINE\Keep)"), expected);
}

struct BrokenFile {
    // Also becomes the test's name, so it must stay unique once its spaces and signs have turned
    // into underscores.
    const char* what;
    std::string body;  // behind a header and a valid key with a value
    // Counted from 1 over the whole file. The test puts four lines in front, so the first line of
    // the body is 5.
    std::size_t line;
    // Part of the expected message, not all of it, so the wording around it may change.
    const char* reason;
};

// Without this GoogleTest would print the raw bytes of the struct when a case fails.
void PrintTo(const BrokenFile& broken, std::ostream* out) {
    *out << broken.what;
}

// Carries no state of its own; each case builds its registry anew.
class RegFileRefusal : public ::testing::TestWithParam<BrokenFile> {};

// Every broken file comes after valid changes, so that a half-done import would show.
TEST_P(RegFileRefusal, NamesTheLineAndLeavesTheRegistryAsItWas) {
    const BrokenFile& broken = GetParam();
    Registry registry;
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Before)", "value", "old");
    // The exported text serves as a snapshot of the whole root, so that any difference afterwards
    // is seen, whichever key it is in.
    const std::vector<BYTE> before = ExportRegText(registry, "HKEY_LOCAL_MACHINE");

    // The valid part deletes one key and adds another, so a partial import would show both as a
    // loss and as a gain.
    const std::string file =
        "Windows Registry Editor Version 5.00\n"
        "[-HKEY_LOCAL_MACHINE\\Before]\n"
        "[HKEY_LOCAL_MACHINE\\Added]\n"
        "\"value\"=\"new\"\n" +
        broken.body;
    const RegParseResult result = ParseRegText(Bytes(file), "broken.reg");
    ASSERT_TRUE(result.error) << broken.what;
    // On an error the list must be empty, not cut off at the bad line. That is why applying it on
    // the next line, as a careless caller might, changes nothing.
    EXPECT_TRUE(result.changes.empty());
    ApplyRegChanges(registry, result.changes);
    EXPECT_EQ(result.error->file, "broken.reg");
    EXPECT_EQ(result.error->line, broken.line) << result.error->Message();
    EXPECT_NE(result.error->reason.find(broken.reason), std::string::npos)
        << broken.what << ": " << result.error->Message();
    EXPECT_EQ(ExportRegText(registry, "HKEY_LOCAL_MACHINE"), before);
}

// Cases that stay on the body's first line expect 5; 6 and 7 show that continued and empty lines
// are counted. The code page cases reach U+4E2D by two roads: UTF-8 bytes E4 B8 AD in a string,
// and the UTF-16 pair 2d,4e in hex data. The last case states its length, 11, because the NUL
// inside would otherwise end the text early.
INSTANTIATE_TEST_SUITE_P(
    EachErrorKind, RegFileRefusal,
    ::testing::Values(
        BrokenFile{"stray text", "value=1\n", 5, "expected a [key]"},
        BrokenFile{"unclosed key", "[HKEY_LOCAL_MACHINE\\A\n", 5, "must end with ']'"},
        BrokenFile{"unknown root", "[HKEY_NOWHERE\\A]\n", 5, "unknown root key \"HKEY_NOWHERE\""},
        BrokenFile{"empty key name", "[HKEY_LOCAL_MACHINE\\A\\\\B]\n", 5, "empty key name"},
        BrokenFile{"long key name", "[HKEY_LOCAL_MACHINE\\" + std::string(256, 'k') + "]\n", 5,
                   "longer than 255"},
        BrokenFile{"too deep",
                   [] {
                       std::string path = "[HKEY_LOCAL_MACHINE";
                       // Runs once more than the limit, which gives the shortest path that is too
                       // deep. The key name of 256 letters above is likewise one past its limit of
                       // 255.
                       for (std::size_t i = 0; i <= kMaxKeyDepth; ++i) {
                           path += "\\k";
                       }
                       return path + "]\n";
                   }(),
                   5, "more than 512 keys deep"},
        BrokenFile{"root deleted", "[-HKEY_LOCAL_MACHINE]\n", 5, "root key cannot be deleted"},
        BrokenFile{"unclosed string", "\"a\"=\"text\n", 5, "no closing quote"},
        BrokenFile{"unclosed name", "\"a=1\n", 5, "no closing quote"},
        BrokenFile{"unknown escape", "\"a\"=\"C:\\temp\"\n", 5, "backslash that is not"},
        BrokenFile{"no equals", "\"a\" \"b\"\n", 5, "expected '='"},
        BrokenFile{"no data", "\"a\"=\n", 5, "without data"},
        BrokenFile{"unknown type", "\"a\"=qword:1\n", 5, "unknown value type"},
        BrokenFile{"dword too long", "\"a\"=dword:123456789\n", 5, "1 to 8 hex digits"},
        BrokenFile{"dword empty", "\"a\"=dword:\n", 5, "1 to 8 hex digits"},
        BrokenFile{"dword not hex", "\"a\"=dword:12x4\n", 5, "unexpected text after"},
        BrokenFile{"bad hex byte", "\"a\"=hex:0g\n", 5, "expected ',' between"},
        BrokenFile{"hex byte too long", "\"a\"=hex:123\n", 5, "two hex digits"},
        BrokenFile{"missing comma", "\"a\"=hex:01 02\n", 5, "expected ',' between"},
        BrokenFile{"bad type number", "\"a\"=hex(x):01\n", 5, "hex(n): needs a type"},
        BrokenFile{"unclosed type", "\"a\"=hex(2;01\n", 5, "needs \"):\""},
        BrokenFile{"error on a continued line", "\"a\"=hex:01,\\\n  02,zz\n", 6, "hex byte"},
        BrokenFile{"continued past the end", "\"a\"=hex:01,\\\n", 5, "ends inside a continued"},
        BrokenFile{"odd UTF-16 text", "\"a\"=hex(2):41,00,42\n", 5, "even number of bytes"},
        BrokenFile{"not in the code page", "\"a\"=\"\xE4\xB8\xAD\"\n", 5, "U+4E2D"},
        BrokenFile{"not in the code page (data)", "\"a\"=hex(1):2d,4e,00,00\n", 5, "U+4E2D"},
        BrokenFile{"text after the value", "\"a\"=\"b\" c\n", 5, "unexpected text after"},
        BrokenFile{"value under a deleted key", "[-HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\"\n", 6,
                   "key that this file deletes"},
        BrokenFile{"invalid UTF-8", "\n\n\"a\"=\"\xC3\x28\"\n", 7, "not valid UTF-8"},
        BrokenFile{"NUL character", std::string("\n\"a\"=\"x\0y\"\n", 11), 6, "NUL character"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) {
        // GoogleTest accepts letters, digits and underscores in a test name, so "too deep" becomes
        // "too_deep". The cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

// Covers what the cases above cannot, as they all start with a good header and an open key: the
// header itself, the encoding, and a value with no key before it.
TEST(RegFileRefusalOther, HeaderEncodingAndValuesOutsideKeys) {
    struct Case {
        std::vector<BYTE> bytes;
        std::size_t line;
        const char* reason;
    };
    std::vector<BYTE> odd = AsRegeditWritesIt("Windows Registry Editor Version 5.00\n");
    odd.push_back('x');
    std::vector<BYTE> surrogate = AsRegeditWritesIt("Windows Registry Editor Version 5.00\n\n");
    surrogate.insert(surrogate.end(), {0x00, 0xD8, 'a', 0});
    const Case cases[] = {
        {Bytes("Windows Registry Editor Version 4.00\n"), 1, "not a registry file"},
        {Bytes(""), 1, "not a registry file"},
        {Bytes("\xFE\xFFxx"), 1, "big-endian"},
        {Bytes("REGEDIT4\n\"a\"=\"b\"\n"), 2, "before the first [key]"},
        {odd, 2, "ends inside a UTF-16 character"},
        {surrogate, 3, "surrogate"},
    };
    // Nothing is applied here; these cases are about the reported line and reason alone.
    for (const Case& c : cases) {
        const RegParseResult result = ParseRegText(c.bytes, "x.reg");
        ASSERT_TRUE(result.error) << c.reason;
        EXPECT_EQ(result.error->line, c.line) << result.error->Message();
        EXPECT_NE(result.error->reason.find(c.reason), std::string::npos)
            << result.error->Message();
    }
}

TEST(RegFileExport, WritesAsRegeditDoesWithWrappedHexLines) {
    Registry registry;
    std::vector<BYTE> data;
    // Sixty bytes are too many for one line of the export, so the hex data has to be wrapped with
    // backslashes.
    for (BYTE b = 0; b < 60; ++b) {
        data.push_back(b);
    }
    registry.PutValue(R"(HKEY_LOCAL_MACHINE\Hardware)", Value("Data", REG_BINARY, data));
    registry.PutValue(R"(HKEY_LOCAL_MACHINE\Hardware)",
                      Value("Sources", REG_MULTI_SZ, Bytes(std::string_view("ab\0\0", 4))));
    // An empty name stands for the key's default value. The number uses all eight hex digits.
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Hardware)", "", 0xFFFFFFFF);
    // A key without values must still get its line in the file.
    registry.CreatePath(R"(HKEY_LOCAL_MACHINE\Hardware\Empty)");
    // Lies under another root and so must not turn up in the export.
    registry.PutDword(R"(HKEY_CURRENT_USER\NotExported)", "n", 1);

    const std::vector<BYTE> exported = ExportRegText(registry, "hklm");
    // Compared as text first, since a difference can be read there. The comparison of bytes that
    // follows also covers the byte-order mark and the encoding.
    EXPECT_EQ(FromExport(exported), WithCrLf(ReadText("data/regedit_wrapped.reg")));
    EXPECT_EQ(exported, AsRegeditWritesIt(ReadText("data/regedit_wrapped.reg")));
}

// Walks both registries from the given path down and reports each difference with its key. Lists
// are compared whole, so a different order counts as a difference.
void ExpectSameTree(const Registry& a, const Registry& b, const std::string& path) {
    EXPECT_EQ(a.Values(path), b.Values(path)) << path;
    // The names must agree before going deeper, as the loop looks up the names from the first
    // registry in both. The ASSERT leaves just this call; the callers carry on with their other
    // branches.
    ASSERT_EQ(a.SubKeyNames(path), b.SubKeyNames(path)) << path;
    for (const std::string& name : a.SubKeyNames(path)) {
        ExpectSameTree(a, b, path + '\\' + name);
    }
}

TEST(RegFileRoundTrip, ExportThenImportGivesTheSameRegistry) {
    Registry original;
    // A key name with quotes, brackets and high bytes, none of which may be taken for syntax. It
    // is made of two literals because a raw string would keep the \x escapes as typed.
    const std::string path = R"(HKEY_LOCAL_MACHINE\Odd "names" [x]\Caf)"
                             "\xE9 \x81\x8D";
    std::vector<BYTE> every_byte;
    // Counts in an int: a BYTE is always below 256, so such a loop would never end.
    for (int b = 0; b < 256; ++b) {
        every_byte.push_back(static_cast<BYTE>(b));
    }
    // Mostly data that does not fit the plain form of its type: strings with no terminator, with a
    // NUL inside or with a line break, a dword of three bytes, an unknown type number. The
    // exporter must write these so that reading gives back the exact bytes and type, not a tidied
    // version.
    const std::vector<RegistryValue> values{
        Value("", REG_SZ, Text("default")),
        Value("@", REG_SZ, Text("at sign")),
        Value(R"(quote" and \backslash)", REG_SZ, Text(R"(C:\ "x" \)")),
        Value("high \x80\xFF", REG_SZ, Text("\x81\x8D\x8F\x90\x9D\xA0\xFF")),
        Value("no terminator", REG_SZ, Bytes("abc")),
        Value("inner NUL", REG_SZ, Bytes(std::string_view("a\0b\0", 4))),
        Value("line break", REG_SZ, Text("one\r\ntwo")),
        Value("empty text", REG_SZ, {}),
        Value("just NUL", REG_SZ, {0}),
        Value("expand every byte", REG_EXPAND_SZ, every_byte),
        Value("multi", REG_MULTI_SZ, Bytes(std::string_view("a\0bc\0\0", 6))),
        Value("binary every byte", REG_BINARY, every_byte),
        Value("short dword", REG_DWORD, {1, 2, 3}),
        Value("dword", REG_DWORD, {1, 2, 3, 4}),
        Value("none", REG_NONE, {}),
        Value("odd type", 0x12345678, {9}),
        Value(std::string(300, 'n'), REG_BINARY, {1, 2}),
    };
    for (const RegistryValue& value : values) {
        original.PutValue(path, value);
    }
    // Keys without values, made in the order Zeta, Alpha, so that both their survival and their
    // order are tested.
    original.CreatePath(R"(HKEY_LOCAL_MACHINE\Zeta\Alpha)");
    original.CreatePath(R"(HKEY_LOCAL_MACHINE\Alpha)");

    const std::vector<BYTE> exported = ExportRegText(original, "HKEY_LOCAL_MACHINE");
    Registry copy;
    const RegParseResult parsed = ParseRegText(exported, "export.reg");
    ASSERT_FALSE(parsed.error) << parsed.error->Message();
    ApplyRegChanges(copy, parsed.changes);
    // Checked against the list itself and not just against the first registry, so a value lost on
    // the way in would be noticed too.
    EXPECT_EQ(copy.Values(path), values);
    ExpectSameTree(original, copy, "HKEY_LOCAL_MACHINE");
    // Exporting the copy must give the same bytes, which shows that the text is stable and that
    // nothing was changed by one trip.
    EXPECT_EQ(ExportRegText(copy, "HKEY_LOCAL_MACHINE"), exported);
}

TEST(RegFileFiles, SaveThenImportFromDiskAndNameTheFileInErrors) {
    // The process number keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("hvw_reg_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Registry registry;
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Saved)", "name", "value");
    // The result is true when there is an error, so success is the false case, both here and in
    // the failing save below.
    ASSERT_FALSE(SaveRegFile(registry, "HKEY_LOCAL_MACHINE", dir / "saved.reg"));

    Registry loaded;
    // Reads, parses and applies in one call, unlike ParseRegText, so the registry is filled when
    // it returns.
    const RegParseResult imported = ImportRegFile(loaded, dir / "saved.reg");
    ASSERT_FALSE(imported.error) << imported.error->Message();
    ExpectSameTree(registry, loaded, "HKEY_LOCAL_MACHINE");

    const RegParseResult missing = ImportRegFile(loaded, dir / "missing.reg");
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->line, 0u);
    EXPECT_NE(missing.error->Message().find("missing.reg: cannot be read"), std::string::npos);

    // Directories that do not exist are not created for the caller; the save reports an error
    // instead.
    EXPECT_TRUE(SaveRegFile(registry, "HKEY_LOCAL_MACHINE", dir / "no" / "such" / "dir.reg"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hvw::win32
