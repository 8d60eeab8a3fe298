#pragma once

// The machine's disk as its programs name it: drive letters mapped onto folders of the host, a
// current directory, and Windows paths ("C:\Data\fw.hex", "..\flash.log", "c:/DATA") turned into
// the host files they name. Windows compares file names without case, so each part of a path
// is matched without case against what is on the disk; a part that is not there keeps its case.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hvw::win32 {

class FileNamespace {
  public:
    // Drive `letter` ("C", any case) shows `host_folder`, which is made when missing.
    void MapDrive(char letter, const std::filesystem::path& host_folder);
    std::optional<std::filesystem::path> DriveFolder(char letter) const;

    // A full path with its drive ("C:\"), as GetCurrentDirectory answers it.
    const std::string& CurrentDirectory() const { return current_; }
    // False unless the path names a folder on a mapped drive.
    bool SetCurrentDirectory(std::string_view path);

    // The full path as GetFullPathName makes it: relative paths from the current directory
    // (a leading backslash from its drive's root), "/" read as "\", "." and ".." folded, trailing
    // dots and blanks of a part dropped. Nullopt for what names no file of a drive: an empty
    // path, a device ("\\.\NAME"), a network path, a drive with no folder, a part holding a
    // character file names cannot hold.
    std::optional<std::string> FullPath(std::string_view path) const;
    // The host file or folder the path names; nullopt as for FullPath.
    std::optional<std::filesystem::path> HostPath(std::string_view path) const;
    // The Windows path of a host file inside a mapped drive; nullopt outside every drive.
    std::optional<std::string> WindowsPath(const std::filesystem::path& host_path) const;

  private:
    std::map<char, std::filesystem::path> drives_;  // upper-case letter -> host folder
    std::string current_ = "C:\\";
};

}  // namespace hvw::win32
