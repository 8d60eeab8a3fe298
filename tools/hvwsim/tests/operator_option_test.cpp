// --operator and --dump screens: the script's actions at their times, the same output for the
// same script, a script that cannot be read refused with its line, and --disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run.h"

namespace hvw::hvwsim {
namespace {

// Each test works in a scratch folder of its own, made before it and removed with all it holds
// after it, so a script left by one test cannot reach the next.
class OperatorOptionTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed out. A second call in one test overwrites the first script.
    std::string Script(const std::string& text) {
        const auto path = dir_ / "script.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Replaces out and err with what this run alone wrote. A parse error is recorded as a failure
    // without stopping the helper, so the options must be good ones; tests of bad options call
    // ParseOptions themselves.
    int RunWith(const std::vector<std::string>& args, std::string& out, std::string& err) {
        const ParseResult parsed = ParseOptions(args);
        EXPECT_EQ(parsed.error, "");
        std::ostringstream out_stream;
        std::ostringstream err_stream;
        const int code = hvwsim::Run(parsed.options, out_stream, err_stream);
        out = out_stream.str();
        err = err_stream.str();
        return code;
    }

    std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                 ("hvwsim_operator_test_" + std::to_string(::getpid()));
};

TEST_F(OperatorOptionTest, TheScriptRunsAtItsTimesAndTheSameScriptGivesTheSameOutput) {
    const std::string script = Script(
        "# the taskbar restarts while nobody has an icon\n"
        "1.5s hold Shift Ctrl\n"
        "+500ms restart-taskbar\n"
        "answer box Yes\n"
        "wait 1s\n"
        "release Ctrl\n"
        "tray click\n");
    const std::vector<std::string> args = {"--operator", script,   "--run",
                                           "40",         "--dump", "screens"};
    std::string first;
    std::string err;
    ASSERT_EQ(RunWith(args, first, err), 0) << err;
    EXPECT_NE(first.find("[operator]\n"
                         "1.500000 s line 2: hold Shift Ctrl\n"
                         "2.000000 s line 3: restart-taskbar\n"
                         "2.000000 s line 4: answer box Yes\n"
                         "2.000000 s line 5: wait 1s\n"
                         "3.000000 s line 6: release Ctrl\n"
                         "33.000000 s line 7: tray click (given up)\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("[screens]\n[2.000000 s] taskbar restarted: every tray icon gone\n"),
              std::string::npos)
        << first;
    std::string second;
    ASSERT_EQ(RunWith(args, second, err), 0);
    EXPECT_EQ(second, first);
}

// The first line is good, so the error has to carry the number of the second. A missing script
// file is refused as well, with another message.
TEST_F(OperatorOptionTest, AScriptThatCannotBeReadIsRefusedWithItsLine) {
    const std::string script = Script("wait 1s\nclick RomsmithFlash\n");
    std::string out;
    std::string err;
    EXPECT_NE(RunWith({"--operator", script}, out, err), 0);
    EXPECT_EQ(err, "hvwsim: " + script + ": line 2: wrong number of words for click\n");
    EXPECT_NE(RunWith({"--operator", (dir_ / "none.txt").string()}, out, err), 0);
    EXPECT_NE(err.find("cannot read"), std::string::npos);
}

TEST_F(OperatorOptionTest, TheDiskOptionGivesTheMachineItsDriveC) {
    std::string out;
    std::string err;
    ASSERT_EQ(RunWith({"--disk", (dir_ / "c").string(), "--run", "0.1"}, out, err), 0) << err;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "c"));
    // The value has to be exactly "screens"; the error for a near miss must name the accepted
    // word.
    const ParseResult bad = ParseOptions({"--dump", "screen"});
    EXPECT_NE(bad.error.find("screens"), std::string::npos);
}

}  // namespace
}  // namespace hvw::hvwsim
