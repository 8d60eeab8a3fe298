/*
 * Gives a test a Windows drive it can fill and inspect from the host. The constructor maps a
 * temporary folder as C: and attaches the shell to the inherited user side. Tests then write and
 * read host files by relative path.
 */
#pragma once

// A user side with a shell attached and a disk of its own: drive C: on a fresh host folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "user_side_fixture.h"
#include "win32/calling_thread.h"
#include "win32/shell_side.h"

namespace hvw::win32 {

class ShellTest : public UserSideTest {
  protected:
    explicit ShellTest(WindowsVersion version = WindowsVersion::kWindowsXp)
        : UserSideTest(version), shell(version) {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "shell-XXXXXX").string();
        disk = mkdtemp(pattern.data());
        shell.Files().MapDrive('C', disk);
        shell.AttachTo(*user);
    }
    ~ShellTest() override {
        // The shell member is destroyed before the base class's user, so the user side must go
        // first or it would outlive the shell attached to it.
        user.reset();
        std::filesystem::remove_all(disk);
    }

    void PutFile(const std::filesystem::path& relative, const std::string& contents) {
        std::filesystem::create_directories((disk / relative).parent_path());
        std::ofstream(disk / relative, std::ios::binary) << contents;
    }
    std::string ReadDisk(const std::filesystem::path& relative) const {
        std::ifstream in(disk / relative, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }

    std::filesystem::path disk;
    ShellSide shell;
};

}  // namespace hvw::win32
