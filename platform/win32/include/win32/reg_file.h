#pragma once

// Registry files as regedit reads and writes them. Reading takes "Windows Registry Editor Version
// 5.00" files (UTF-16LE with a byte-order mark, or UTF-8) and "REGEDIT4" files (the machine's code
// page, or UTF-8 with a byte-order mark). An import is all or nothing: a file is parsed in full
// into a list of changes, and only a file without an error changes the registry. Writing makes a
// version 5 file in UTF-16LE with CRLF line ends, as regedit exports.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win32/registry.h"

namespace hvw::win32 {

struct RegFileError {
    std::string file;
    std::size_t line = 0;  // 0 when the file as a whole failed (could not be read)
    std::string reason;

    std::string Message() const;  // "file:line: reason"
};

struct RegChange {
    enum class Kind { kCreateKey, kDeleteKey, kSetValue, kDeleteValue };

    Kind kind = Kind::kCreateKey;
    std::string key_path;  // full path, the root by its long name
    RegistryValue value;   // kSetValue; kDeleteValue uses only the name

    friend bool operator==(const RegChange&, const RegChange&) = default;
};

struct RegParseResult {
    std::vector<RegChange> changes;  // empty when there is an error
    std::optional<RegFileError> error;
};

// `file_name` only names the file in an error.
RegParseResult ParseRegText(std::span<const BYTE> bytes, std::string_view file_name);
RegParseResult ReadRegFile(const std::filesystem::path& file);

// Changes from a parse without an error always apply: the parse checked every name and path.
void ApplyRegChanges(Registry& registry, const std::vector<RegChange>& changes);

// Reads, parses and, when the file has no error, applies it.
RegParseResult ImportRegFile(Registry& registry, const std::filesystem::path& file);

// The key at `key_path` and everything below it; a missing key gives the header alone.
std::vector<BYTE> ExportRegText(const Registry& registry, std::string_view key_path);
// Nullopt when written, else why not.
std::optional<std::string> SaveRegFile(const Registry& registry, std::string_view key_path,
                                       const std::filesystem::path& file);

}  // namespace hvw::win32
