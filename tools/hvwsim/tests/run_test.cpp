/*
 * Runs the simulator in-process through Run and judges it by its return code, its two output
 * streams and the files it leaves. The fixture supplies a scratch folder for input files and
 * exports and keeps both streams as members, so the text of several runs in one test adds up
 * unless it is cleared.
 */
#include "run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/default_registry.h"
#include "win32/reg_file.h"

namespace hvw::hvwsim {
namespace {

class RunTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The file is closed by the end of the write statement, so a run started afterwards sees all
    // of it. Binary mode keeps the line ends as given.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    int RunWith(const std::vector<std::string>& args) {
        const ParseResult parsed = ParseOptions(args);
        EXPECT_EQ(parsed.error, "");
        return hvwsim::Run(parsed.options, out_, err_);
    }

    // The process id keeps test processes running at the same time out of each other's folders.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("hvwsim_run_test_" + std::to_string(::getpid()));
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(RunTest, DefaultMachineHasAComputerName) {
    EXPECT_EQ(RunWith({}), 0);
    EXPECT_NE(out_.str().find("default Windows XP machine \"HVWSIM\""), std::string::npos)
        << out_.str();
    EXPECT_EQ(err_.str(), "");
}

// Both files set Mode and only the first sets Level, so the result shows that the later file wins
// while values it does not mention survive.
TEST_F(RunTest, RegFilesImportInOrderAndSaveRegExportsTheResult) {
    const auto first = Write("first.reg",
                             "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Vendor]\n"
                             "\"Mode\"=\"first\"\n"
                             "\"Level\"=dword:00000003\n");
    const auto second = Write("second.reg",
                              "REGEDIT4\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Vendor]\n"
                              "\"Mode\"=\"second\"\n"
                              "[HKEY_LOCAL_MACHINE\\" +
                                  std::string(machine::kComputerNameKey).substr(19) +
                                  "]\n"
                                  "\"ComputerName\"=\"LAB-PC\"\n");
    const auto saved = dir_ / "saved.reg";
    ASSERT_EQ(
        RunWith({"--reg", first.string(), "--reg", second.string(), "--save-reg", saved.string()}),
        0)
        << err_.str();
    EXPECT_NE(out_.str().find("imported " + second.string() + " (4 changes)"), std::string::npos)
        << out_.str();

    // The export is read into a fresh registry, so what is found below can only have come from the
    // saved file.
    win32::Registry reloaded;
    const win32::RegParseResult parsed = win32::ImportRegFile(reloaded, saved);
    ASSERT_FALSE(parsed.error) << parsed.error->Message();
    const std::string vendor = R"(HKEY_LOCAL_MACHINE\Software\Vendor)";
    // String data carries its closing zero byte, and the dword 3 is stored low byte first.
    EXPECT_EQ(reloaded.GetValue(vendor, "Mode")->data,
              (std::vector<BYTE>{'s', 'e', 'c', 'o', 'n', 'd', 0}));
    EXPECT_EQ(reloaded.GetValue(vendor, "Level")->data, (std::vector<BYTE>{3, 0, 0, 0}));
    EXPECT_EQ(reloaded.GetValue(machine::kComputerNameKey, "ComputerName")->data,
              (std::vector<BYTE>{'L', 'A', 'B', '-', 'P', 'C', 0}));
    // Neither .reg file mentions this key: the export includes the default machine's own registry,
    // not just the imports.
    EXPECT_TRUE(
        reloaded.KeyExists(R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion)"));
}

TEST_F(RunTest, ARefusedFileNamesFileAndLineAndStopsTheRun) {
    const auto broken = Write("broken.reg",
                              "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Vendor]\n"
                              "\"Level\"=dword:xyz\n");
    const auto saved = dir_ / "saved.reg";
    EXPECT_NE(RunWith({"--reg", broken.string(), "--save-reg", saved.string()}), 0);
    EXPECT_NE(err_.str().find(broken.string() + ":4: dword: needs 1 to 8 hex digits"),
              std::string::npos)
        << err_.str();
    // A refused import ends the run before the export, so no half-made registry is saved.
    EXPECT_FALSE(std::filesystem::exists(saved));

    // Clears the text of the previous run; otherwise an old message could satisfy the next check.
    err_.str("");
    EXPECT_NE(RunWith({"--reg", (dir_ / "missing.reg").string()}), 0);
    EXPECT_NE(err_.str().find("missing.reg: cannot be read"), std::string::npos) << err_.str();

    err_.str("");
    // The parent folders do not exist, and the export does not make them.
    EXPECT_NE(RunWith({"--save-reg", (dir_ / "no" / "dir" / "x.reg").string()}), 0);
    EXPECT_NE(err_.str().find("cannot be written"), std::string::npos) << err_.str();
}

TEST_F(RunTest, PicturesGoIntoTheFolderGivenAndAnUnmakeableOneFailsTheRun) {
    // The default scenario shows no window: the folder is made and stays empty.
    const auto folder = dir_ / "pictures";
    EXPECT_EQ(RunWith({"--pictures", folder.string()}), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_NE(out_.str().find("pictures: written to " + folder.string()), std::string::npos);

    // A plain file stands where a parent folder is needed, so the folder cannot be created
    // whatever rights the test runs with.
    const auto blocked = Write("blocked", "a file where the folder would go");
    EXPECT_NE(RunWith({"--pictures", (blocked / "inside").string()}), 0);
    EXPECT_NE(err_.str().find("cannot make"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace hvw::hvwsim
