// Files through the machine's namespace: what a program writes lands in the machine's folder,
// and the calls fail as Windows's do.

#include "win32/disk_file_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "shell_fixture.h"
#include "win32/handle_api.h"
#include "win32/last_error.h"
#include "win32/module_table.h"

namespace hvw::win32 {
namespace {

using DiskFileTest = ShellTest;

// Fixes the arguments the tests don't vary: others may share reading, and the attributes are
// normal. A failure comes back as INVALID_HANDLE_VALUE, with the reason in GetLastError.
HANDLE Open(const char* path, DWORD access, DWORD disposition) {
    return CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       0);
}

// The diagnostic log's way: "flash.log" in the current directory, appended to.
TEST_F(DiskFileTest, AFileAProgramWritesLandsInTheMachinesFolder) {
    // The empty file is there to make the folder exist, so that the program can change into it.
    PutFile("Tools/readme.txt", "");
    AddProgram("WRITER.EXE", [&](Process&) {
        EXPECT_TRUE(SetCurrentDirectoryA("c:\\TOOLS"));
        for (const char* line : {"first\r\n", "second\r\n"}) {
            // The first round creates the file and the second opens the one it finds, so both
            // lines take the same path through the program.
            const HANDLE file = Open("flash.log", GENERIC_WRITE, OPEN_ALWAYS);
            EXPECT_NE(file, INVALID_HANDLE_VALUE);
            // A newly opened file starts at offset 0. Without the seek the second round's 8 bytes
            // would cover the 7 of "first\r\n".
            SetFilePointer(file, 0, nullptr, FILE_END);
            DWORD written = 0;
            EXPECT_TRUE(WriteFile(file, line, std::strlen(line), &written, nullptr));
            EXPECT_EQ(written, std::strlen(line));
            EXPECT_TRUE(CloseHandle(file));
        }
        return 0;
    });
    Start("WRITER.EXE");
    clock.RunUntilIdle();
    EXPECT_EQ(ReadDisk("Tools/flash.log"), "first\r\nsecond\r\n");
    // The relative name must resolve against the program's current directory, not against that of
    // the test binary on the host.
    EXPECT_FALSE(std::filesystem::exists("flash.log"));
}

TEST_F(DiskFileTest, ReadsSizesAndSeeksAsWindowsDoes) {
    // Sixteen characters and a line end of two give the 18 bytes that the sizes and offsets below
    // are counted from.
    PutFile("Data/Station.HEX", "S00600004844521B\r\n");
    const OwnerScope scope(*user);
    const HANDLE file = Open("C:\\data\\station.hex", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts nonzero to show that the call writes the high half even when it is 0.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 18u);
    EXPECT_EQ(high, 0u);
    char buffer[32] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "S006");
    // Two back from the end of 18 bytes is offset 16, the start of the line end. The next read
    // asks for 32 bytes and succeeds with the 2 that are left.
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 16u);
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "\r\n");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u) << "at the end a read succeeds with nothing";
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // The handle was opened with GENERIC_READ alone, so the write is refused on its access rights.
    EXPECT_FALSE(WriteFile(file, "x", 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(ReadFile(file, buffer, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(DiskFileTest, OpeningFailsAndSucceedsWithWindowsErrors) {
    PutFile("Data/old.pda", "old");
    const OwnerScope scope(*user);
    struct Case {
        const char* path;
        DWORD disposition;
        bool opens;
        // Checked for successful opens too, because CreateFileA reports there whether the file
        // already existed.
        LONG error;
    };
    // The order matters. new.pda must not exist before its own row, and the CREATE_ALWAYS row that
    // empties old.pda comes last. OPEN_ALWAYS fails under C:\Nowhere because it creates a file but
    // not the folder it is in.
    const Case cases[] = {
        {"C:\\Data\\missing.pda", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"C:\\Nowhere\\x.pda", OPEN_ALWAYS, false, ERROR_PATH_NOT_FOUND},
        {"C:\\Data\\old.pda", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"C:\\Data", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
        {"C:\\Data\\a?.pda", CREATE_ALWAYS, false, ERROR_INVALID_NAME},
        {"Q:\\x.pda", CREATE_ALWAYS, false, ERROR_INVALID_NAME},
        {"\\\\.\\HVXWIOC", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"C:\\Data\\old.pda", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"C:\\Data\\new.pda", OPEN_ALWAYS, true, ERROR_SUCCESS},
        {"C:\\Data\\OLD.PDA", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
    };
    for (const Case& c : cases) {
        const HANDLE file = Open(c.path, GENERIC_READ | GENERIC_WRITE, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.path;
        // Read before CloseHandle, so that no later call can replace the error being checked.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.path;
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
    EXPECT_EQ(ReadDisk("Data/old.pda"), "") << "CREATE_ALWAYS empties the file it finds";
    // Opens that failed must leave no handle behind, and those that succeeded were closed in the
    // loop.
    EXPECT_EQ(user->Owner().Handles().Count(), 0u);
}

TEST_F(DiskFileTest, AttributesFindingAndPaths) {
    PutFile("Data/b.hex", "12345");
    PutFile("Data/A.pda", "");
    PutFile("Data/Sub/c.hex", "");
    const OwnerScope scope(*user);
    EXPECT_EQ(GetFileAttributesA("C:\\data\\sub"), FILE_ATTRIBUTE_DIRECTORY);
    // Masked because the point is just that a file is no directory; other attribute bits may be
    // set.
    EXPECT_EQ(GetFileAttributesA("C:\\data\\B.HEX") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributesA("C:\\data\\none"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    std::vector<std::string> found;
    WIN32_FIND_DATAA data;
    const HANDLE find = FindFirstFileA("C:\\Data\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // FindFirstFileA has already filled in the first entry, so it is recorded before the next one
    // is asked for.
    do {
        found.push_back(data.cFileName + std::string(data.nFileSizeLow == 5 ? " 5" : ""));
    } while (FindNextFileA(find, &data));
    // A search that runs out ends with this error, while one that matches nothing from the start
    // fails with ERROR_FILE_NOT_FOUND, as the *.bin pattern shows below.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    // After the two dot entries the names come in byte order, capitals first: "Sub" precedes
    // "b.hex", which a comparison without case would turn round. c.hex is missing because the
    // search does not descend into Sub.
    EXPECT_THAT(found, testing::ElementsAre(".", "..", "A.pda", "Sub", "b.hex 5"));
    EXPECT_EQ(FindFirstFileA("C:\\Data\\*.HEX", &data) != INVALID_HANDLE_VALUE, true);
    EXPECT_STREQ(data.cFileName, "b.hex");
    EXPECT_EQ(FindFirstFileA("C:\\Data\\*.bin", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Data"));
    char buffer[MAX_PATH];
    // On success the count leaves the terminator out, 7 for "C:\Data". When the buffer is too
    // small the answer is the size needed with the terminator, 7 + 1 = 8.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 7u);
    EXPECT_STREQ(buffer, "C:\\Data");
    EXPECT_EQ(GetCurrentDirectoryA(3, buffer), 8u) << "too small: the size needed";
    char* name = nullptr;
    // Worked out on the text alone: "sub\.." cancels out and x.hex need not exist. The name
    // pointer ends up at the last component inside buffer.
    EXPECT_EQ(GetFullPathNameA("sub\\..\\x.hex", sizeof buffer, buffer, &name), 13u);
    EXPECT_STREQ(buffer, "C:\\Data\\x.hex");
    EXPECT_STREQ(name, "x.hex");
    EXPECT_FALSE(SetCurrentDirectoryA("C:\\Data\\b.hex"));
    EXPECT_TRUE(DeleteFileA("c:\\data\\b.hex"));
    EXPECT_FALSE(std::filesystem::exists(disk / "Data" / "b.hex"));
}

TEST_F(DiskFileTest, HostPathsAndModulePaths) {
    EXPECT_EQ(HostPathOf("C:\\flash.log"), "C:\\flash.log") << "outside every process";
    PutFile("Romsmith/flash.log", "");
    shell.InstallAt("ROMSMITH.EXE", "C:\\Romsmith");
    user->AddModule({.file_name = "HVXWRES.DLL"});
    AddProgram("ROMSMITH.EXE", [&](Process&) {
        // The answer takes the spelling found on the disk, not the one asked for. A device name
        // has no place on the disk and comes back unchanged.
        EXPECT_EQ(HostPathOf("c:\\romsmith\\FLASH.LOG"),
                  (disk / "Romsmith" / "flash.log").string());
        EXPECT_EQ(HostPathOf("\\\\.\\HVXWIOC"), "\\\\.\\HVXWIOC");
        char path[MAX_PATH];
        EXPECT_EQ(GetModuleFileNameA(0, path, sizeof path), 24u);
        EXPECT_STREQ(path, "C:\\Romsmith\\ROMSMITH.EXE");
        // The name has neither extension nor the right case. The load still has to find the module
        // registered as HVXWRES.DLL, whose path then lies in the system folder.
        const HMODULE resources = LoadLibraryA("hvxwres");
        EXPECT_GT(GetModuleFileNameA(resources, path, sizeof path), 0u);
        EXPECT_STREQ(path, "C:\\WINDOWS\\System32\\HVXWRES.DLL");
        // A short buffer gets a cut, terminated path: 4 characters and the terminator fill the 5
        // bytes. The return value equals the buffer size, so the last error is what tells of the
        // cut.
        EXPECT_EQ(GetModuleFileNameA(0, path, 5), 5u);
        EXPECT_STREQ(path, "C:\\R");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        return 0;
    });
    Start("ROMSMITH.EXE");
    clock.RunUntilIdle();
}

}  // namespace
}  // namespace hvw::win32
