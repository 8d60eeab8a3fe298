/*
 * Checks when the diagnostic log writes, what it returns and where its file lands. The log uses a
 * relative name, so the fixture moves the test process to a temporary folder and back again. The
 * last test runs the log inside a simulated machine, where the name must resolve against the
 * machine's current directory and not the host's.
 */
#include "romsmith/diagnostic_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sim/scheduler.h"
#include "test_support.h"
#include "win32/process.h"
#include "win32/registry.h"
#include "win32/shell_side.h"
#include "win32/user_side.h"

namespace romsmith {
namespace {

// The log writes "flash.log" in the current folder: run it in a folder of its own.
class DiagnosticLogTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::current_path(folder_.Path("")); }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Initialised before SetUp changes the folder, so it holds the one to return to. TearDown goes
    // back there before folder_ is destroyed.
    std::filesystem::path previous_ = std::filesystem::current_path();
    testing::TempFolder folder_;
};

TEST_F(DiagnosticLogTest, OffUnlessSwitchedOn) {
    {
        CDiagnosticLog log;
        EXPECT_EQ(log.LogMessage("Build sequence: %u\n", 3u), 0);
    }
    EXPECT_FALSE(std::filesystem::exists("flash.log"));
}

TEST_F(DiagnosticLogTest, AppendsWithoutAddingLineEnds) {
    // Each pass has its own log object, so the second shows that opening the file again keeps the
    // earlier text.
    for (int run = 0; run < 2; ++run) {
        CDiagnosticLog log;
        log.SetSwitch(true);
        EXPECT_EQ(log.LogMessage("Plugging:  "), 11);
        // The count is of characters before line ends are expanded: "(101 ok) " and the newline
        // make 10, though the file gets both a carriage return and a line feed.
        EXPECT_EQ(log.LogMessage("(%x ok) \n", 0x101u), 10);
    }
    EXPECT_EQ(testing::ReadFile("flash.log"), "Plugging:  (101 ok) \r\nPlugging:  (101 ok) \r\n");
}

}  // namespace
// Run by a program of a machine, the log is the machine's file in its current directory.
TEST_F(DiagnosticLogTest, InAMachineTheLogIsTheMachinesFile) {
    hvw::sim::Scheduler clock;
    hvw::win32::Registry registry;
    hvw::win32::ShellSide shell(hvw::win32::WindowsVersion::kWindows98);
    shell.Files().MapDrive('C', folder_.Path("disk"));
    std::filesystem::create_directories(folder_.Path("disk") + "/Romsmith");
    // The folder was created as "Romsmith", so this also needs names to match without regard to
    // case.
    ASSERT_TRUE(shell.Files().SetCurrentDirectory("C:\\ROMSMITH"));
    {
        hvw::win32::UserSide user(clock, registry, hvw::win32::WindowsVersion::kWindows98);
        shell.AttachTo(user);
        user.AddProgram("ROMSMITH.EXE", [](hvw::win32::Process&) {
            CDiagnosticLog log;
            log.SetSwitch(true);
            return log.LogMessage("Plugging:  ") == 11 ? 0 : 1;
        });
        const auto process = user.Start("ROMSMITH.EXE", 1);
        clock.RunUntilIdle();
        EXPECT_EQ(process->ExitCode(), 0u);
    }
    EXPECT_EQ(testing::ReadFile(folder_.Path("disk") + "/Romsmith/flash.log"), "Plugging:  ");
    EXPECT_FALSE(std::filesystem::exists("flash.log"));
}

}  // namespace romsmith
