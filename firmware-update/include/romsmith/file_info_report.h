#pragma once

// The File Info report, which tells a user what each queued file holds before it is written
// to a card.

#include <span>
#include <string>

#include "romsmith/diagnostic_log.h"

namespace romsmith {

// One queued file as the report sees it.
struct FileInfoItem {
    std::string path;
    bool selected = false;
};

// What the File Info message box shows.
struct FileInfoReport {
    std::string text;
    std::string caption;
    bool exclamation = false;
};

// Describes the selected files (or the only one) of the queue: what each file holds, its plugs,
// platforms, compatibility and data ranges. ShowFileInfo puts the result in a message box.
FileInfoReport BuildFileInfoReport(std::span<const FileInfoItem> items,
                                   CDiagnosticLog* log = nullptr);

// One file's part of the report (the text after its path).
std::string DescribeFile(const std::string& path, CDiagnosticLog* log = nullptr);

}  // namespace romsmith
