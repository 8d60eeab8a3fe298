// What the library reads from outside is bounded where it lands: the virtual device's texts
// however long, only the bytes it returned, registry texts that do not fit or carry no NUL, and
// a service name too long for the path built from it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hvxwioc/hvxwioc.h"
#include "library_machine.h"
#include "scripted_vxd.h"
#include "win32/registry_api.h"

namespace hvxwioc::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST_F(ScriptedVxdTest, TextsLongerThanTheFindBuffersAreCutToThem) {
    const std::string long_name(400, 'N');
    const std::string long_description(600, 'D');
    Reply({long_name, long_description, ""});
    char text[300];
    std::memset(text, 0x7E, sizeof text);
    text[0] = '\0';
    EXPECT_TRUE(MacFindFirstMatch(text));
    EXPECT_EQ(std::string(text), long_name.substr(0, 255));
    EXPECT_EQ(text[256], 0x7E);  // nothing past the 256 bytes the buffer holds

    char name[300], description[300], path[300];
    for (char* buffer : {name, description, path}) {
        std::memset(buffer, 0x7E, 300);
    }
    name[0] = description[0] = '\0';
    EXPECT_TRUE(MacFindFirstMatchEx(name, description, path, 0));
    EXPECT_EQ(std::string(name), long_name.substr(0, 255));
    EXPECT_EQ(std::string(description), long_description.substr(0, 255));
    EXPECT_EQ(std::string(path), "System\\CurrentControlSet\\Services\\Class\\Net\\NNNN");
    EXPECT_EQ(name[256], 0x7E);
    EXPECT_EQ(description[256], 0x7E);
}

TEST_F(ScriptedVxdTest, OnlyWholePairsWithinTheBytesReturnedAreListed) {
    struct ReplyCase {
        const char* what;
        std::vector<std::string> texts;
        std::size_t cut;  // bytes at the end the device does not count as returned
        std::vector<std::string> listed;
    };
    const ReplyCase cases[] = {
        {"ended by the empty text",
         {"0000", "one", "0001", "two", ""},
         0,
         {"0000", "one", "0001", "two", ""}},
        {"no closing text", {"0000", "one", "0001", "two"}, 0, {"0000", "one", "0001", "two", ""}},
        {"a description cut by the end", {"0000", "one", "0001", "two"}, 2, {"0000", "one", ""}},
        {"a pair past the bytes returned", {"0000", "one", "0001", "two"}, 9, {"0000", "one", ""}},
        {"one byte is no list", {"0000", "one"}, 8, {}},
    };
    for (const ReplyCase& c : cases) {
        Reply(c.texts, c.cut);
        EXPECT_THAT(Listed(), ElementsAreArray(c.listed)) << c.what;
    }
    device.reply.assign(2048, 'X');  // not a single text ends
    device.claimed = 2048;
    EXPECT_THAT(Listed(), ElementsAre());
}

void SetValue(const std::string& key, const char* name, DWORD type, const std::string& data) {
    const std::string path = key.substr(std::strlen("HKEY_LOCAL_MACHINE\\"));
    HKEY handle = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_WRITE, &handle),
              ERROR_SUCCESS);
    if (type == REG_NONE) {
        RegDeleteValueA(handle, name);
    } else {
        RegSetValueExA(handle, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size()));
    }
    RegCloseKey(handle);
}

struct DescriptionCase {
    const char* what;
    DWORD type;  // REG_NONE: the value is deleted
    std::string data;
    bool listed;
    std::string description;  // after the "[0000] " prefix
};

// The first adapter's DriverDesc as each case has it; the second adapter is listed regardless.
TEST(ClassKeyTexts, ADriverDescMissingOrTooLongLeavesItsAdapterOut) {
    const DescriptionCase cases[] = {
        {"missing", REG_NONE, "", false, ""},
        {"as long as fits", REG_SZ, std::string(248, 'd') + '\0', true, std::string(248, 'd')},
        {"too long for the room", REG_SZ, std::string(249, 'd') + '\0', false, ""},
        {"without its NUL", REG_BINARY, "plain", true, "plain"},
    };
    for (const WindowsVersion release : {WindowsVersion::kWindowsXp, WindowsVersion::kWindows98}) {
        for (const DescriptionCase& c : cases) {
            LibraryMachine lab(release, 2, release == WindowsVersion::kWindows98 ? 0 : 2);
            SetValue(lab.KeyOf(0), "DriverDesc", c.type, c.data);
            ULONG count = 0, size = 0;
            LPSTR list = MacGetNamesEx(&count, &size, 1);
            std::vector<std::string> texts = TextsOf(list, size);
            MacFreeNames(list);
            const std::string what = std::string(c.what) + " on " + DisplayName(release);
            ASSERT_EQ(count, c.listed ? 2u : 1u) << what;
            EXPECT_EQ(texts[1], c.listed ? "[0000] " + c.description
                                         : "[0001] " + lab.machine.Driver().device_description)
                << what;
        }
    }
}

// A service name whose Parameters path would not fit the 256 bytes it is built in is refused;
// the cards after it are listed.
TEST(Nt4Texts, AServiceNameTooLongForItsPathIsRefused) {
    for (const std::size_t length : {210u, 211u}) {
        LibraryMachine lab(WindowsVersion::kWindowsNt4, 2, 2);
        const std::string service(length, 'S');
        const std::string card =
            "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\1";
        SetValue(card, "ServiceName", REG_SZ, service + '\0');
        const std::string parameters =
            "System\\CurrentControlSet\\Services\\" + service + "\\Parameters";
        HKEY key = 0;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, parameters.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr);
        RegSetValueExA(key, "HVXWIOC", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2);
        RegCloseKey(key);
        ULONG count = 0, size = 0;
        LPSTR list = MacGetNamesEx(&count, &size, 1);  // the second pass takes it without opening
        const std::vector<std::string> texts = TextsOf(list, size);
        MacFreeNames(list);
        ASSERT_FALSE(texts.empty()) << length;
        EXPECT_EQ(count, length == 210u ? 2u : 1u) << length;
        EXPECT_EQ(texts[0], lab.NameOf(1)) << length;
        if (length == 210u) {
            EXPECT_EQ(texts[3], service);
            EXPECT_EQ(texts[5], parameters);
            EXPECT_EQ(texts[5].size(), 255u);
        }
    }
}

}  // namespace
}  // namespace hvxwioc::testing
