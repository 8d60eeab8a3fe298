// ShellExecute: programs by name, and documents opened through the file-type registration the
// firmware tool writes for .hex and .pda files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "win32/shell_execute_api.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

// The fixture sets up one document type with a working open verb and an edit verb whose program is
// absent, and one type with no verbs. Tests judge a call by its return value and by what
// ROMSMITH.EXE writes to the log when the clock runs.
class ShellExecuteTest : public ShellTest {
  protected:
    ShellExecuteTest() {
        // As the tool's registration writes it, started from "C:\Romsmith\Romsmith.exe".
        const std::string classes = "HKEY_CLASSES_ROOT\\";
        // Opening takes two lookups: the extension's default value names a class, and the class's
        // shell\verb\command value gives the command line, in which %1 becomes the document's full
        // path.
        registry.PutString(classes + ".pda", "", "ZIRCA.pda");
        registry.PutString(classes + "ZIRCA.pda", "", "ZIRCA firmware update (.pda)");
        registry.PutString(classes + "ZIRCA.pda\\DefaultIcon", "", "C:\\Romsmith\\Romsmith.exe,3");
        registry.PutString(classes + "ZIRCA.pda\\shell\\edit", "", "&Edit");
        // No notepad program is added, so this verb is found but its program is not. That
        // separates SE_ERR_FNF from the SE_ERR_NOASSOC of a verb with no key.
        registry.PutString(classes + "ZIRCA.pda\\shell\\edit\\command", "", "notepad \"%1\"");
        registry.PutString(classes + "ZIRCA.pda\\shell\\open", "", "Launch &Romsmith");
        registry.PutString(classes + "ZIRCA.pda\\shell\\open\\command", "",
                           "C:\\Romsmith\\Romsmith.exe \"%1\"");
        // The class named here gets no keys of its own, so notes.txt has a type but nothing to
        // open it with.
        registry.PutString(classes + ".txt", "", "txtfile");
        // The program is added by bare name, yet the registered command with its full path in
        // other case still starts it.
        AddProgram("ROMSMITH.EXE", [&](Process& process) {
            Note(process.CommandLine() + " | " + std::string(process.Arguments()) + " | show " +
                 std::to_string(process.ShowCommand()));
            return 0;
        });
        // The extension is stored in capitals while the tests ask for ".pda", so both the disk
        // lookup and the type lookup must ignore case.
        PutFile("Cards/Card 1.PDA", "");
        PutFile("notes.txt", "");
    }

    // The scope covers just the call; the started program runs later, when the test runs the
    // clock.
    HINSTANCE Execute(const char* verb, const char* file, const char* directory = nullptr) {
        const OwnerScope scope(*user);
        return ShellExecuteA(0, verb, file, nullptr, directory, SW_SHOWNORMAL);
    }
};

TEST_F(ShellExecuteTest, OpeningARegisteredFileStartsItsProgramWithTheFile) {
    // ShellExecuteA reports success as a value above 32; lower values are error codes. With no
    // verb given, the registered open command is used.
    EXPECT_GT(Execute(nullptr, "c:\\cards\\card 1.pda"), 32u);
    // A bare name is looked up in the directory passed, so "card 1.pda" in C:\Cards reaches the
    // program as C:\Cards\card 1.pda.
    EXPECT_GT(Execute("open", "card 1.pda", "C:\\Cards"), 32u);
    clock.RunUntilIdle();
    // The document as it was named, made full.
    EXPECT_THAT(log, ElementsAre("0 C:\\Romsmith\\Romsmith.exe \"C:\\cards\\card 1.pda\" | "
                                 "\"C:\\cards\\card 1.pda\" | show 1",
                                 "0 C:\\Romsmith\\Romsmith.exe \"C:\\Cards\\card 1.pda\" | "
                                 "\"C:\\Cards\\card 1.pda\" | show 1"));
}

TEST_F(ShellExecuteTest, WhatCannotBeOpenedAnswersItsError) {
    EXPECT_EQ(Execute("edit", "C:\\Cards\\Card 1.pda"), SE_ERR_FNF) << "no notepad here";
    EXPECT_EQ(Execute("print", "C:\\Cards\\Card 1.pda"), SE_ERR_NOASSOC);
    EXPECT_EQ(Execute(nullptr, "C:\\notes.txt"), SE_ERR_NOASSOC) << "a type with no verbs";
    // The folder exists and the file does not, giving SE_ERR_FNF; on the next line the folder
    // itself is missing, giving SE_ERR_PNF.
    EXPECT_EQ(Execute(nullptr, "C:\\Cards\\other.pda"), SE_ERR_FNF);
    EXPECT_EQ(Execute(nullptr, "C:\\Gone\\other.pda"), SE_ERR_PNF);
    EXPECT_EQ(Execute(nullptr, ""), SE_ERR_FNF);
    EXPECT_EQ(Execute(nullptr, "MISSING.EXE"), SE_ERR_FNF);
    // A program started by mistake would log only once the clock runs, so the empty log proves
    // nothing before this.
    clock.RunUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST_F(ShellExecuteTest, AProgramIsStartedByNameWithItsParameters) {
    const OwnerScope scope(*user);
    // Parameters follow the name after a space, and C:\a.hex is passed on although the test puts
    // no such file on the disk. SW_HIDE arrives as show 0.
    EXPECT_GT(ShellExecuteA(0, "open", "romsmith.exe", "C:\\a.hex", nullptr, SW_HIDE), 32u);
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("0 romsmith.exe C:\\a.hex | C:\\a.hex | show 0"));
}

TEST(ShellExecuteNumbersTest, ThePublishedErrors) {
    EXPECT_EQ(SE_ERR_FNF, 2u);
    EXPECT_EQ(SE_ERR_PNF, 3u);
    EXPECT_EQ(SE_ERR_NOASSOC, 31u);
}

}  // namespace
}  // namespace hvw::win32
