// The machine's disk as programs name it: full paths, case-blind matching on the host's disk.

#include "win32/file_namespace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace hvw::win32 {
namespace {

// Drives C and D are mapped to folders under a fresh temporary directory, and paths are then
// translated both ways between Windows names and host files. Relative names depend on the current
// directory held in the FileNamespace, so tests set it before asking for full paths. The mixed
// case of the folders and the file made in SetUp is what the case-blind lookups are checked
// against.
class FileNamespaceTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and it makes a
        // directory of its own for each test.
        std::string pattern = (std::filesystem::temp_directory_path() / "files-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        // One letter is given in lower case and one in upper; both drives come out in upper case.
        files_.MapDrive('c', root_ / "c");
        files_.MapDrive('D', root_ / "d");
        std::filesystem::create_directories(root_ / "c" / "Data" / "Firmware");
        std::ofstream(root_ / "c" / "Data" / "Firmware" / "Station.HEX") << "S0\n";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path root_;
    FileNamespace files_;
};

TEST_F(FileNamespaceTest, FullPathsAsWindowsMakesThem) {
    ASSERT_TRUE(files_.SetCurrentDirectory("c:/data"));
    EXPECT_EQ(files_.CurrentDirectory(), "C:\\data");
    struct Case {
        const char* given;
        std::optional<std::string> full;
    };
    // All are resolved from C:\data. Climbing with ".." stops at the root, "c:fw.hex" starts from
    // C's current directory, and "d:fw.hex" from D's root, as no directory was set there. Trailing
    // dots and spaces are dropped from each part. Empty, device, share and unmapped names, and
    // names with forbidden characters, give no path.
    const Case cases[] = {
        {"flash.log", "C:\\data\\flash.log"},
        {".\\Firmware\\..\\flash.log", "C:\\data\\flash.log"},
        {"..\\..\\..\\x", "C:\\x"},
        {"\\Windows\\notepad.exe", "C:\\Windows\\notepad.exe"},
        {"c:fw.hex", "C:\\data\\fw.hex"},
        {"d:fw.hex", "D:\\fw.hex"},
        {"D:/a//b/./c", "D:\\a\\b\\c"},
        {"C:\\trailing.. \\dots.", "C:\\trailing\\dots"},
        {"C:\\", "C:\\"},
        {"", std::nullopt},
        {"\\\\.\\HVXWIOC", std::nullopt},
        {"\\\\server\\share\\file", std::nullopt},
        {"E:\\unmapped", std::nullopt},
        {"C:\\what?.hex", std::nullopt},
        {"C:\\a|b", std::nullopt},
        {"C:\\x:y", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files_.FullPath(c.given), c.full) << c.given;
    }
}

TEST_F(FileNamespaceTest, NamesMatchTheDiskWithoutCase) {
    // The host's disk may tell case apart, so the answer must be spelled as on the disk: DATA
    // becomes Data and station.hex becomes Station.HEX.
    EXPECT_EQ(files_.HostPath("C:\\DATA\\firmware\\station.hex"),
              root_ / "c" / "Data" / "Firmware" / "Station.HEX");
    // What is not on the disk keeps the case it was given, below what is.
    EXPECT_EQ(files_.HostPath("c:\\data\\NEW\\File.pda"),
              root_ / "c" / "Data" / "NEW" / "File.pda");
    EXPECT_EQ(files_.HostPath("\\\\.\\HVXWIOC"), std::nullopt);
}

TEST_F(FileNamespaceTest, CurrentDirectoryOnlyMovesToAFolder) {
    EXPECT_EQ(files_.CurrentDirectory(), "C:\\");
    // A file, a missing folder and an unmapped drive are each refused, and a refusal leaves the
    // directory where it was.
    EXPECT_FALSE(files_.SetCurrentDirectory("C:\\Data\\Firmware\\Station.hex"));
    EXPECT_FALSE(files_.SetCurrentDirectory("C:\\Missing"));
    EXPECT_FALSE(files_.SetCurrentDirectory("E:\\"));
    EXPECT_EQ(files_.CurrentDirectory(), "C:\\");
    ASSERT_TRUE(files_.SetCurrentDirectory("D:\\"));
    EXPECT_EQ(files_.FullPath("flash.log"), "D:\\flash.log");
}

TEST_F(FileNamespaceTest, HostFilesHaveTheirWindowsPath) {
    EXPECT_EQ(files_.WindowsPath(root_ / "c" / "Data" / "Firmware" / "Station.HEX"),
              "C:\\Data\\Firmware\\Station.HEX");
    EXPECT_EQ(files_.WindowsPath(root_ / "d"), "D:\\");
    EXPECT_EQ(files_.WindowsPath(root_ / "elsewhere"), std::nullopt);
    // This path begins with C's folder but climbs out of it and of root_, so matching the leading
    // text alone would wrongly accept it.
    EXPECT_EQ(files_.WindowsPath(root_ / "c" / ".." / ".." / "x"), std::nullopt);
}

}  // namespace
}  // namespace hvw::win32
