/*
 * Serves the Win32 calls for disk files, searches, the current directory and module paths on top
 * of std::filesystem and C streams. FileNamespace turns a caller's path into a host path; an open
 * or a search then puts a kernel object into the calling process's handle table, and later calls
 * find it again by handle. Fail and FailHandle pair an error code with the failure value of BOOL
 * and HANDLE calls. Reading, writing, seeking and sizing share the one position of the stream, so
 * code that moves it for its own purposes has to put it back.
 */
#include "win32/disk_file_api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "win32/calling_thread.h"
#include "win32/kernel_object.h"
#include "win32/last_error.h"
#include "win32/module_table.h"
#include "win32/process.h"
#include "win32/registry.h"
#include "win32/shell_side.h"
#include "win32/user_side.h"

namespace hvw::win32 {
namespace {

namespace fs = std::filesystem;

// Owns the C stream behind a file handle and keeps the access asked for at open. The stream itself
// may allow more than the caller requested, so ReadFile and WriteFile must test these flags.
class FileObject final : public KernelObject {
  public:
    FileObject(std::FILE* file, bool readable, bool writable)
        : file_(file), readable_(readable), writable_(writable) {}
    // Runs when the last shared reference goes, so a call still holding the object can finish
    // after the handle is closed. The stream must not be null, which OpenFileOnDisk checks before
    // building the object.
    ~FileObject() override { std::fclose(file_); }

    std::FILE* File() const { return file_; }
    bool Readable() const { return readable_; }
    bool Writable() const { return writable_; }

  private:
    std::FILE* file_;
    bool readable_;
    bool writable_;
};

struct FoundEntry {
    std::string name;
    DWORD attributes = 0;
    std::uint64_t size = 0;
};

// Holds the complete result of a search, taken when it began, so files added or removed later do
// not change what FindNextFileA reports.
class FindObject final : public KernelObject {
  public:
    explicit FindObject(std::vector<FoundEntry> entries) : entries_(std::move(entries)) {}
    // Hands out each entry once, then null on every further call. The pointer aims into the
    // vector, which does not change after construction, so it is valid as long as the object
    // lives.
    const FoundEntry* Next() { return next_ < entries_.size() ? &entries_[next_++] : nullptr; }

  private:
    std::vector<FoundEntry> entries_;
    std::size_t next_ = 0;
};

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

HANDLE FailHandle(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// Where a path that names no file of the machine goes wrong, as Windows tells it.
DWORD MissingError(const FileNamespace& files, std::string_view path) {
    const std::optional<fs::path> host = files.HostPath(path);
    std::error_code error;
    // A path with no full form counts as a bad name, whatever exists on the disk.
    if (!files.FullPath(path)) {
        return ERROR_INVALID_NAME;
    }
    // An existing parent means that just the last part is missing: for C:\a\b.txt the answer is
    // ERROR_FILE_NOT_FOUND if C:\a is a folder, else ERROR_PATH_NOT_FOUND.
    return fs::is_directory(host->parent_path(), error) ? ERROR_FILE_NOT_FOUND
                                                        : ERROR_PATH_NOT_FOUND;
}

// Derives the attributes from the host's file type and owner write permission. It sets no last
// error when the file is missing or its status can't be read, so the caller has to choose one.
DWORD AttributesOf(const fs::path& host) {
    std::error_code error;
    const fs::file_status status = fs::status(host, error);
    if (error || !fs::exists(status)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    const bool read_only = (status.permissions() & fs::perms::owner_write) == fs::perms::none;
    DWORD attributes = fs::is_directory(status) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    return attributes | (read_only ? FILE_ATTRIBUTE_READONLY : 0);
}

// Copies `text` with its terminator when it fits: the length written, else the size needed
// (terminator included), as the path calls answer.
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer) {
    // A size equal to the text length leaves no room for the terminator. For the seven characters
    // of C:\docs a size of 7 copies nothing and returns 8, while a size of 8 copies eight bytes
    // and returns 7.
    if (buffer == nullptr || size <= text.size()) {
        return static_cast<DWORD>(text.size() + 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// Compares the whole name by recursion, ignoring case: '?' takes exactly one character and '*' any
// run, even an empty one. For *.t?t and a.TXT the star first tries the empty run, which fails on
// the dot, then takes the a, and the rest matches one character at a time.
bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern[0] == '*') {
        // The loop includes the full length, because a trailing star matches only once it has
        // taken the whole name.
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (Matches(pattern.substr(1), name.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    // The empty test must come first, as the terms after it read name[0]. The casts are needed
    // because toupper is undefined for negative char values.
    return !name.empty() &&
           (pattern[0] == '?' || std::toupper(static_cast<unsigned char>(pattern[0])) ==
                                     std::toupper(static_cast<unsigned char>(name[0]))) &&
           Matches(pattern.substr(1), name.substr(1));
}

void Fill(const FoundEntry& entry, WIN32_FIND_DATAA& data) {
    // Clearing the record also supplies the terminator of the name, since at most MAX_PATH - 1
    // bytes are copied over it; longer names are cut.
    data = {};
    data.dwFileAttributes = entry.attributes;
    // A 64-bit size is split into halves: 0x140000000 gives 1 here and 0x40000000 in the low part.
    data.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(entry.size);
    const std::size_t length = std::min<std::size_t>(entry.name.size(), MAX_PATH - 1);
    std::memcpy(data.cFileName, entry.name.data(), length);
}

std::shared_ptr<FileObject> FileOf(HANDLE handle) {
    return CallingProcess().Handles().FindAs<FileObject>(handle);
}

}  // namespace
}  // namespace hvw::win32

using hvw::win32::CallingProcess;
using hvw::win32::CallingShell;

// Works in stages: check the arguments, resolve the path, weigh the disposition against whether
// the file exists, check access, then open and register. The refusals must come before fopen,
// because w+b already creates or empties the file.
HANDLE hvw::win32::OpenFileOnDisk(const FileNamespace& files, LPCSTR lpFileName,
                                  DWORD dwDesiredAccess, DWORD dwCreationDisposition) {
    namespace fs = std::filesystem;
    if (lpFileName == nullptr || dwCreationDisposition < CREATE_NEW ||
        dwCreationDisposition > TRUNCATE_EXISTING) {
        return hvw::win32::FailHandle(ERROR_INVALID_PARAMETER);
    }
    const std::optional<fs::path> host = files.HostPath(lpFileName);
    std::error_code error;
    // A missing parent fails even for the creating dispositions, since fopen makes no folders.
    if (!host || !fs::is_directory(host->parent_path(), error)) {
        return hvw::win32::FailHandle(hvw::win32::MissingError(files, lpFileName));
    }
    if (fs::is_directory(*host, error)) {
        return hvw::win32::FailHandle(ERROR_ACCESS_DENIED);
    }
    const bool exists = fs::exists(*host, error);
    const bool create = dwCreationDisposition == CREATE_NEW ||
                        dwCreationDisposition == CREATE_ALWAYS ||
                        dwCreationDisposition == OPEN_ALWAYS;
    if (dwCreationDisposition == CREATE_NEW && exists) {
        return hvw::win32::FailHandle(ERROR_FILE_EXISTS);
    }
    if (!exists && !create) {
        return hvw::win32::FailHandle(ERROR_FILE_NOT_FOUND);
    }
    // A missing file also takes the truncating way, because w+b creates it and r+b would not.
    // OPEN_ALWAYS thus uses w+b for a new file and r+b, which keeps the contents, for an existing
    // one.
    const bool truncate = dwCreationDisposition == CREATE_ALWAYS ||
                          dwCreationDisposition == TRUNCATE_EXISTING || !exists;
    const bool writable = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    // Emptying an existing file needs write access, and a read-only file can't be opened for
    // writing. Neither half applies to a file that does not exist yet, so one can be created
    // without write access.
    if ((!writable && truncate && exists) ||
        (writable && (hvw::win32::AttributesOf(*host) & FILE_ATTRIBUTE_READONLY) != 0 && exists)) {
        return hvw::win32::FailHandle(ERROR_ACCESS_DENIED);
    }
    std::FILE* file = std::fopen(host->c_str(), truncate ? "w+b" : "r+b");
    // The host may refuse r+b for a file it still lets be read, so a caller who did not ask to
    // write gets a second try.
    if (file == nullptr && !truncate && !writable) {
        file = std::fopen(host->c_str(), "rb");
    }
    if (file == nullptr) {
        return hvw::win32::FailHandle(ERROR_ACCESS_DENIED);
    }
    const bool readable = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL)) != 0;
    const HANDLE handle = CallingProcess().Handles().Add(
        std::make_shared<hvw::win32::FileObject>(file, readable, writable));
    // Set after the handle is added, so that this is the code the caller finds.
    // ERROR_ALREADY_EXISTS comes with a valid handle here and only tells that the file was not
    // new.
    SetLastError(
        exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS)
            ? ERROR_ALREADY_EXISTS
            : ERROR_SUCCESS);
    return handle;
}

// Reads from the current position and moves it on. Reaching the end is no failure: the call
// returns TRUE with a smaller count, 0 once nothing is left, so callers must look at the count.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPVOID lpOverlapped) {
    const auto file = hvw::win32::FileOf(hFile);
    if (!file) {
        return hvw::win32::Fail(ERROR_INVALID_HANDLE);
    }
    // Overlapped reads are refused for these files, and a null buffer passes only with a length of
    // zero.
    if (lpOverlapped != nullptr || (lpBuffer == nullptr && nNumberOfBytesToRead != 0)) {
        return hvw::win32::Fail(ERROR_INVALID_PARAMETER);
    }
    if (!file->Readable()) {
        return hvw::win32::Fail(ERROR_ACCESS_DENIED);
    }
    std::fseek(file->File(), 0, SEEK_CUR);  // a read may follow a write
    const std::size_t read = std::fread(lpBuffer, 1, nNumberOfBytesToRead, file->File());
    if (lpNumberOfBytesRead != nullptr) {
        *lpNumberOfBytesRead = static_cast<DWORD>(read);
    }
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, const void* lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPVOID lpOverlapped) {
    const auto file = hvw::win32::FileOf(hFile);
    if (!file) {
        return hvw::win32::Fail(ERROR_INVALID_HANDLE);
    }
    if (lpOverlapped != nullptr || (lpBuffer == nullptr && nNumberOfBytesToWrite != 0)) {
        return hvw::win32::Fail(ERROR_INVALID_PARAMETER);
    }
    if (!file->Writable()) {
        return hvw::win32::Fail(ERROR_ACCESS_DENIED);
    }
    // C requires a repositioning between a read and a write that follows it on one stream; a seek
    // by 0 meets that without moving.
    std::fseek(file->File(), 0, SEEK_CUR);
    const std::size_t written = std::fwrite(lpBuffer, 1, nNumberOfBytesToWrite, file->File());
    // Empties the stream's buffer, so the bytes can be seen through other openings of the file
    // before this handle is closed.
    std::fflush(file->File());
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = static_cast<DWORD>(written);
    }
    return TRUE;
}

// Finds the size by seeking to the end and asking for the position, then goes back so that reading
// and writing continue where they were.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    const auto file = hvw::win32::FileOf(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    std::FILE* const stream = file->File();
    const long at = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    const auto size = static_cast<std::uint64_t>(std::ftell(stream));
    std::fseek(stream, at, SEEK_SET);
    if (lpFileSizeHigh != nullptr) {
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    }
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so the cleared error is what tells a real
    // size from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

// Computes an absolute target from the chosen base and the distance. In a file of 100 bytes,
// FILE_END with -20 lands on 80, while FILE_BEGIN with -1 fails and leaves the position as it was.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh,
                     DWORD dwMoveMethod) {
    const auto file = hvw::win32::FileOf(hFile);
    if (!file || dwMoveMethod > FILE_END) {
        SetLastError(file ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    std::int64_t distance = lDistanceToMove;
    // With a high part, both halves form one signed 64-bit distance and the low half counts as
    // unsigned: high -1 and low -16 join to 0xFFFFFFFFFFFFFFF0, which is -16 again.
    if (lpDistanceToMoveHigh != nullptr) {
        distance = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
            static_cast<DWORD>(lDistanceToMove));
    }
    std::FILE* const stream = file->File();
    const long at = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    const long end = std::ftell(stream);
    const std::int64_t base = dwMoveMethod == FILE_BEGIN     ? 0
                              : dwMoveMethod == FILE_CURRENT ? at
                                                             : end;
    const std::int64_t target = base + distance;
    if (target < 0) {
        // Measuring the end has moved the stream, so the old position is restored before failing.
        std::fseek(stream, at, SEEK_SET);
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    std::fseek(stream, static_cast<long>(target), SEEK_SET);
    if (lpDistanceToMoveHigh != nullptr) {
        *lpDistanceToMoveHigh = static_cast<LONG>(target >> 32);
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(target);
}

DWORD GetFileAttributesA(LPCSTR lpFileName) {
    const hvw::win32::FileNamespace& files = CallingShell().Files();
    const auto host = lpFileName == nullptr ? std::nullopt : files.HostPath(lpFileName);
    const DWORD attributes = host ? hvw::win32::AttributesOf(*host) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        SetLastError(lpFileName == nullptr ? ERROR_INVALID_PARAMETER
                                           : hvw::win32::MissingError(files, lpFileName));
    }
    return attributes;
}

// Checks existence through GetFileAttributesA, so a missing file keeps the last error which that
// call has set.
BOOL DeleteFileA(LPCSTR lpFileName) {
    namespace fs = std::filesystem;
    const DWORD attributes = GetFileAttributesA(lpFileName);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return FALSE;
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return hvw::win32::Fail(ERROR_ACCESS_DENIED);
    }
    std::error_code error;
    fs::remove(*CallingShell().Files().HostPath(lpFileName), error);
    return error ? hvw::win32::Fail(ERROR_ACCESS_DENIED) : TRUE;
}

// Gathers all matches in the folder at once, hands the first to the caller and keeps the list
// behind the returned handle for FindNextFileA, until FindClose.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    namespace fs = std::filesystem;
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        return hvw::win32::FailHandle(ERROR_INVALID_PARAMETER);
    }
    const hvw::win32::FileNamespace& files = CallingShell().Files();
    // The last part is a pattern; the rest names the folder.
    const std::string_view given = lpFileName;
    const std::size_t slash = given.find_last_of("\\/:");
    const std::string pattern(given.substr(slash == std::string_view::npos ? 0 : slash + 1));
    const std::optional<std::string> folder = slash == std::string_view::npos
                                                  ? files.CurrentDirectory()
                                                  : files.FullPath(given.substr(0, slash + 1));
    const std::optional<fs::path> host = folder ? files.HostPath(*folder) : std::nullopt;
    std::error_code error;
    if (!host || !fs::is_directory(*host, error)) {
        return hvw::win32::FailHandle(ERROR_PATH_NOT_FOUND);
    }
    std::vector<hvw::win32::FoundEntry> entries;
    for (const auto& entry : fs::directory_iterator(*host, error)) {
        const std::string name = entry.path().filename().string();
        if (hvw::win32::Matches(pattern, name)) {
            const bool folder_entry = entry.is_directory(error);
            entries.push_back(
                {name, hvw::win32::AttributesOf(entry.path()),
                 folder_entry ? 0 : static_cast<std::uint64_t>(entry.file_size(error))});
        }
    }
    // Directory iteration has no fixed order, so sorting makes the result repeatable. It compares
    // bytes, which puts capitals before small letters.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    if (folder->size() > 3) {
        for (const char* dots : {"..", "."}) {
            if (hvw::win32::Matches(pattern, dots)) {
                entries.insert(entries.begin(), {dots, FILE_ATTRIBUTE_DIRECTORY, 0});
            }
        }
    }
    // Past this test the first Next has an entry to return, so its result can be dereferenced.
    if (entries.empty()) {
        return hvw::win32::FailHandle(ERROR_FILE_NOT_FOUND);
    }
    auto find = std::make_shared<hvw::win32::FindObject>(std::move(entries));
    hvw::win32::Fill(*find->Next(), *lpFindFileData);
    return CallingProcess().Handles().Add(std::move(find));
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    const auto find = CallingProcess().Handles().FindAs<hvw::win32::FindObject>(hFindFile);
    if (!find) {
        return hvw::win32::Fail(ERROR_INVALID_HANDLE);
    }
    const hvw::win32::FoundEntry* entry = find->Next();
    if (entry == nullptr) {
        return hvw::win32::Fail(ERROR_NO_MORE_FILES);
    }
    hvw::win32::Fill(*entry, *lpFindFileData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    hvw::win32::Process& process = CallingProcess();
    if (!process.Handles().FindAs<hvw::win32::FindObject>(hFindFile)) {
        return hvw::win32::Fail(ERROR_INVALID_HANDLE);
    }
    process.Handles().Close(hFindFile);
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    return hvw::win32::CopyOut(CallingShell().Files().CurrentDirectory(), nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
    hvw::win32::FileNamespace& files = CallingShell().Files();
    if (lpPathName == nullptr) {
        return hvw::win32::Fail(ERROR_INVALID_PARAMETER);
    }
    if (!files.SetCurrentDirectory(lpPathName)) {
        const DWORD error = hvw::win32::MissingError(files, lpPathName);
        // A malformed name is folded into ERROR_PATH_NOT_FOUND.
        return hvw::win32::Fail(error == ERROR_FILE_NOT_FOUND ? ERROR_FILE_NOT_FOUND
                                                              : ERROR_PATH_NOT_FOUND);
    }
    return TRUE;
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
    const std::optional<std::string> full =
        lpFileName == nullptr ? std::nullopt : CallingShell().Files().FullPath(lpFileName);
    if (!full) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    const DWORD length = hvw::win32::CopyOut(*full, nBufferLength, lpBuffer);
    if (lpFilePart != nullptr && length < nBufferLength) {
        // In C:\docs\a.txt the last backslash is at 7, so the file part starts at 8. A path ending
        // in a backslash has no file part and gives null.
        const std::size_t last = full->find_last_of('\\') + 1;
        *lpFilePart = last < full->size() ? lpBuffer + last : nullptr;
    }
    return length;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    hvw::win32::Process& process = CallingProcess();
    std::string file_name = process.ImageName();
    // Module 0 and the process's own image both stand for the main program; other handles must be
    // registered modules.
    if (hModule != 0 && hModule != process.Image()) {
        const hvw::win32::RegisteredModule* module = process.User().Modules().Find(hModule);
        if (module == nullptr) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        file_name = module->definition.file_name;
    }
    const std::string path = CallingShell().InstalledPath(file_name);
    // A size of zero has to end here, because nSize - 1 below would wrap.
    if (lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Unlike CopyOut, a short buffer receives as much as fits, with a terminator. For a path of 20
    // characters and a size of 10, nine are copied and 10 is returned with
    // ERROR_INSUFFICIENT_BUFFER.
    const std::size_t copied = std::min<std::size_t>(path.size(), nSize - 1);
    std::memcpy(lpFilename, path.data(), copied);
    lpFilename[copied] = '\0';
    SetLastError(copied < path.size() ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS);
    return copied < path.size() ? nSize : static_cast<DWORD>(copied);
}
