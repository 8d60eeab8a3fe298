/*
 * Translates between Windows paths and folders of the host, using a table of mapped drives and one
 * current directory. FullPath is the base of the other lookups: it turns any accepted spelling
 * into a drive letter, a colon, a backslash and folded parts. HostPath takes that form and walks
 * it down the host folder, matching names without regard to case, and WindowsPath goes the other
 * way by comparing paths as text. A drive has to be mapped before paths on it resolve.
 */
#include "win32/file_namespace.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>
#include <vector>

namespace hvw::win32 {
namespace {

// The cast matters because toupper is undefined for negative values, which a plain char above 0x7F
// can have.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

// What a file name part may not hold on any Windows file system.
bool IsValidPart(std::string_view part) {
    return std::none_of(part.begin(), part.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
    });
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Folds the parts of `tail` onto `parts`; false for a part no file name can be.
bool FoldParts(std::string_view tail, std::vector<std::string>& parts) {
    std::size_t start = 0;
    // The bound is inclusive so that an empty tail, or one ending in a backslash, yields one last
    // empty part, which is skipped.
    while (start <= tail.size()) {
        const std::size_t end = std::min(tail.find('\\', start), tail.size());
        std::string part(tail.substr(start, end - start));
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // Going up from the root stays at the root, so "C:\..\A" is "C:\A".
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        // Trailing dots and spaces are dropped as Windows does: "A.TXT. " becomes "A.TXT". A part
        // made only of them becomes empty and is left out below.
        part.erase(part.find_last_not_of(". ") + 1);
        if (!IsValidPart(part)) {
            return false;
        }
        if (!part.empty()) {
            parts.push_back(std::move(part));
        }
    }
    return true;
}

// The entry of `folder` named `part` without regard to case: the exact name first, else the
// first in name order, so the same disk always gives the same file.
std::string MatchOnDisk(const std::filesystem::path& folder, const std::string& part) {
    std::error_code error;
    // Without a folder to search the name is returned as given, which lets callers form paths for
    // files that do not exist yet.
    if (!std::filesystem::is_directory(folder, error) ||
        std::filesystem::exists(folder / part, error)) {
        return part;
    }
    std::vector<std::string> matches;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (SameName(name, part)) {
            matches.push_back(std::move(name));
        }
    }
    if (matches.empty()) {
        return part;
    }
    // Directory order is unspecified, so the smallest name is taken. Asked for "README" with
    // "Readme" and "readme" on disk, it picks "Readme", since capitals sort first.
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

// The host folder is created if needed, and a failure throws before the drive is entered. Mapping
// a letter again replaces its folder.
void FileNamespace::MapDrive(char letter, const std::filesystem::path& host_folder) {
    std::filesystem::create_directories(host_folder);
    drives_[Upper(letter)] = host_folder;
}

std::optional<std::filesystem::path> FileNamespace::DriveFolder(char letter) const {
    const auto drive = drives_.find(Upper(letter));
    if (drive == drives_.end()) {
        return std::nullopt;
    }
    return drive->second;
}

bool FileNamespace::SetCurrentDirectory(std::string_view path) {
    const std::optional<std::string> full = FullPath(path);
    const std::optional<std::filesystem::path> host = HostPath(path);
    std::error_code error;
    if (!full || !host || !std::filesystem::is_directory(*host, error)) {
        return false;
    }
    // Storing the FullPath form keeps current_ starting with drive, colon and backslash, which
    // FullPath relies on when it reads the first character and skips three. On failure the old
    // directory stays.
    current_ = *full;
    return true;
}

// With "C:\DOCS" current, "..\A.TXT" gives "C:\A.TXT". The result keeps the case of the given
// names but has a capital drive letter, and the path need not exist.
std::optional<std::string> FileNamespace::FullPath(std::string_view given) const {
    std::string path(given);
    // Slashes are converted before the test for a network path, so "//" at the start is refused
    // just like two backslashes.
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.empty() || path.starts_with("\\\\")) {
        return std::nullopt;
    }
    char drive = current_[0];
    std::vector<std::string> parts;
    std::string_view tail = path;
    if (HasDrive(path)) {
        drive = Upper(path[0]);
        tail.remove_prefix(2);
        // A drive without a backslash starts from that drive's root unless it is the current
        // one: the machine keeps one current directory, not one per drive.
        if (!tail.starts_with('\\') && drive == current_[0]) {
            FoldParts(std::string_view(current_).substr(3), parts);
        }
    } else if (!tail.starts_with('\\')) {
        FoldParts(std::string_view(current_).substr(3), parts);
    }
    if (!drives_.contains(drive) || !FoldParts(tail, parts)) {
        return std::nullopt;
    }
    std::string full = std::string(1, drive) + ":\\";
    // Separators go only between parts: the root is "C:\" and no other result ends in a backslash.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        full += (i == 0 ? "" : "\\") + parts[i];
    }
    return full;
}

std::optional<std::filesystem::path> FileNamespace::HostPath(std::string_view path) const {
    const std::optional<std::string> full = FullPath(path);
    if (!full) {
        return std::nullopt;
    }
    // The lookup cannot fail, because FullPath returns only paths on mapped drives.
    std::filesystem::path host = drives_.at((*full)[0]);
    std::vector<std::string> parts;
    FoldParts(std::string_view(*full).substr(3), parts);
    // Each name is matched inside the host folder found so far. After the first missing level the
    // remaining names are used as given.
    for (const std::string& part : parts) {
        host /= MatchOnDisk(host, part);
    }
    return host;
}

std::optional<std::string> FileNamespace::WindowsPath(
    const std::filesystem::path& host_path) const {
    const std::filesystem::path wanted = host_path.lexically_normal();
    for (const auto& [letter, folder] : drives_) {
        const std::filesystem::path relative = wanted.lexically_relative(folder.lexically_normal());
        // An empty result or a leading ".." means the path lies outside this drive's folder.
        if (relative.empty() || *relative.begin() == "..") {
            continue;
        }
        std::string windows = std::string(1, letter) + ":\\";
        bool first = true;
        for (const auto& part : relative) {
            // The drive's own folder compares as ".", which is skipped to leave just the root,
            // such as "C:\".
            if (part == ".") {
                continue;
            }
            windows += (first ? "" : "\\") + part.string();
            first = false;
        }
        return windows;
    }
    return std::nullopt;
}

}  // namespace hvw::win32
