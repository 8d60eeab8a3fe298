#include "romsmith/diagnostic_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace romsmith {
namespace {

// The log writes "flash.log" in the current folder: run it in a folder of its own.
class DiagnosticLogTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::current_path(folder_.Path("")); }
    void TearDown() override { std::filesystem::current_path(previous_); }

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
    for (int run = 0; run < 2; ++run) {
        CDiagnosticLog log;
        log.SetSwitch(true);
        EXPECT_EQ(log.LogMessage("Plugging:  "), 11);
        EXPECT_EQ(log.LogMessage("(%x ok) \n", 0x101u), 10);
    }
    EXPECT_EQ(testing::ReadFile("flash.log"), "Plugging:  (101 ok) \r\nPlugging:  (101 ok) \r\n");
}

}  // namespace
}  // namespace romsmith
