/*
 * Moves registry changes between .reg files on disk and a Registry. Importing reads the whole
 * file, has ParseRegText turn it into a list of changes, and applies that list only when there was
 * no error, so a file that is refused changes nothing. Saving goes the other way: ExportRegText
 * builds all the bytes in memory before the target is opened and truncated. Failures come back as
 * values holding the file name and a reason.
 */
#include "win32/reg_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace hvw::win32 {

std::string RegFileError::Message() const {
    return line == 0 ? file + ": " + reason : file + ":" + std::to_string(line) + ": " + reason;
}

RegParseResult ReadRegFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        RegParseResult result;
        result.error =
            RegFileError{file.string(), 0, std::string("cannot be read: ") + std::strerror(errno)};
        return result;
    }
    // Read in binary mode, so line ends and UTF-16 bytes reach the decoder unchanged.
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), {}};
    return ParseRegText(bytes, file.string());
}

void ApplyRegChanges(Registry& registry, const std::vector<RegChange>& changes) {
    // Order matters: deleting a key and then creating it leaves it empty, while the reverse leaves
    // no key.
    for (const RegChange& change : changes) {
        switch (change.kind) {
            case RegChange::Kind::kCreateKey:
                registry.CreatePath(change.key_path);
                break;
            case RegChange::Kind::kDeleteKey:
                registry.DeleteTree(change.key_path);
                break;
            case RegChange::Kind::kSetValue:
                registry.PutValue(change.key_path, change.value);
                break;
            case RegChange::Kind::kDeleteValue:
                registry.RemoveValue(change.key_path, change.value.name);
                break;
        }
    }
}

RegParseResult ImportRegFile(Registry& registry, const std::filesystem::path& file) {
    RegParseResult result = ReadRegFile(file);
    if (!result.error) {
        ApplyRegChanges(registry, result.changes);
    }
    return result;
}

std::optional<std::string> SaveRegFile(const Registry& registry, std::string_view key_path,
                                       const std::filesystem::path& file) {
    const std::vector<BYTE> bytes = ExportRegText(registry, key_path);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails late, as on a full disk, shows in the
    // check below.
    out.close();
    if (!out) {
        return file.string() + ": cannot be written: " + std::strerror(errno);
    }
    return std::nullopt;
}

}  // namespace hvw::win32
