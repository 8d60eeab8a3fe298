/*
 * Builds the text that describes firmware, dump and PDA files to the user. BuildFileInfoReport
 * chooses the items and joins one DescribeFile text for each. DescribeFile loads a file according
 * to its extension into an image, an info object and a plug list, and then assembles the sections
 * that the small functions above it produce. The functions that walk the image share its read
 * position, so they rewind it before they start.
 */
#include "romsmith/file_info_report.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "romsmith/dump_file.h"
#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/pda_list.h"
#include "romsmith/pda_text.h"
#include "romsmith/plug_list.h"

namespace romsmith {

namespace {

// The largest piece requested at once; it has to fit the WORD that carries the length.
constexpr WORD kRangePiece = 61440;
constexpr std::size_t kMaxCompatText = 299;
constexpr DWORD kRamDownloadBelow = 0x300000;
constexpr const char* kSeparator = "\n-----------------------------\n\n";

// Text beyond 127 characters is cut off without notice, so this suits short pieces and not paths,
// which are appended directly.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    std::array<char, 128> text{};
    std::snprintf(text.data(), text.size(), format, args...);
    return text.data();
}

// Lower-cases the last four characters, so "A.HEX" gives ".hex". A shorter path is returned whole
// and matches none of the extensions.
std::string Extension(const std::string& path) {
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return tail;
}

std::string DescribePda(const std::string& path) {
    std::array<WORD, CPdaList::kMaxWords> words{};
    CPdaList pda;
    const int count = ReadPdaText(words, path);
    // A failed or empty read skips the merge and ends in the same message as a file whose words
    // give no records.
    const int taken =
        count > 0 ? pda.Merge(std::span<const WORD>(words.data(), static_cast<std::size_t>(count)))
                  : 0;
    if (taken <= 0) {
        return "An invalid PDA file\n";
    }
    std::string text = "A PDA file. Contains PDR's: \n\n";
    const char* joint = "";
    // The walk starts from 0 and passes in the previous code each time; 0 as a result ends it.
    for (WORD code = pda.NextCode(0); code != 0; code = pda.NextCode(code)) {
        text += joint + Format("%x", unsigned{code});
        joint = ", ";
    }
    return text;
}

std::string IdentityLines(const CFirmwareInfo& info) {
    std::string text;
    const auto line = [&](const char* kind, const IdentitySlot& id) {
        text += Format("Contains %s firmware, version %d.%d.%d\n", kind, id.major, id.minor,
                       id.variant);
    };
    if (info.primary.present) {
        line("PRIMARY", info.primary);
    }
    if (info.station.present) {
        line("STATION", info.station);
    }
    return text;
}

std::string PlacementLines(CFirmwareImage& image) {
    DWORD first = 0;
    image.Rewind();
    // Only the start address is wanted, so the bytes and the length are passed as null. Without
    // data, first stays 0.
    image.NextChunk(nullptr, &first, nullptr, 0, 0);
    // Here 0 stands both for a missing execution address and for one given as 0. The RAM test
    // below asks the image again to tell the two apart.
    const DWORD execution = image.HasExecutionAddress() ? image.ExecutionAddress() : 0;
    std::string text;
    if (execution == 0 && first == 0x3EFE00) {
        text += "File is probably a CIS for a 7161 MAC based card\n";
    } else if (execution == 0 && first == 0x7EFE00) {
        text += "File is probably a CIS for a 7162 MAC (and derivitives) based card\n";
    }
    // With an execution address given as 0 the data must also start low: a start of 0x1000 is
    // reported as a RAM download, one of 0x7E0000 is not.
    if (image.HasExecutionAddress() && (execution != 0 || first < kRamDownloadBelow)) {
        text += "File intended for RAM download\n";
    }
    return text;
}

std::string PlugLine(CPlugList& plugs) {
    std::string text = "Plug records: ";
    const char* joint = "";
    plugs.Rewind();
    while (const PlugRecord* plug = plugs.Next()) {
        text += joint;
        // The code that stands for a file name is shown as a word, the others as hexadecimal
        // numbers.
        text += plug->code == PlugRecord::kFileNameCode ? std::string("[filename]")
                                                        : Format("%X", unsigned{plug->code});
        joint = ", ";
    }
    return text + "\n";
}

std::string PlatformLine(const CFirmwareInfo& info) {
    // The first slot decides whether there is a line at all. In the loop below, the first absent
    // slot ends the list and those behind it are not looked at.
    if (!info.platforms[0].present) {
        return {};
    }
    std::string text = "Built for platforms: ";
    const char* joint = "";
    for (const PlatformSlot& slot : info.platforms) {
        if (!slot.present) {
            break;
        }
        text += joint + Format("%X", unsigned{slot.platform});
        joint = ", ";
    }
    return text + "\n";
}

std::string CompatLine(const CFirmwareInfo& info) {
    std::string text;
    if (!info.CompatText(text)) {
        text = "No Compatibility Information in file...";
    }
    return text.substr(0, kMaxCompatText) + "\n";
}

std::string RangeLines(CFirmwareImage& image) {
    // The end is exclusive and held in 64 bits, because data that reaches the top of the address
    // space ends at 0x100000000, which a DWORD cannot hold.
    struct Span {
        std::uint64_t first;
        std::uint64_t end;
    };
    std::vector<Span> spans;
    std::uint64_t total = 0;
    DWORD start = 0;
    WORD length = 0;
    image.Rewind();
    while (image.NextChunk(nullptr, &start, &length, kRangePiece, 0)) {
        total += length;
        // A piece that begins where the last span ends extends it. Two pieces of 61440 bytes at 0
        // and 0xF000 become one range, shown as 000000 - 01DFFF. Pieces that arrive out of address
        // order stay separate spans.
        if (!spans.empty() && spans.back().end == start) {
            spans.back().end += length;
        } else {
            spans.push_back({start, std::uint64_t{start} + length});
        }
    }
    std::string text = "Data ranges:  ";
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // The break comes before the 5th, 10th and 15th range, so the first line holds four ranges
        // and later ones up to five.
        if ((i + 1) % 5 == 0) {
            text += "\n";
        }
        text += Format("(%06X - %06X)  ", static_cast<unsigned>(spans[i].first),
                       static_cast<unsigned>(spans[i].end - 1));
    }
    const auto size = static_cast<unsigned long long>(total);
    return text +
           Format("\nTotal data size (in decimal): %llu bytes (%llX bytes in hex)\n", size, size);
}

}  // namespace

std::string DescribeFile(const std::string& path, CDiagnosticLog* log) {
    const std::string extension = Extension(path);
    CFirmwareImage image;
    CFirmwareInfo info(log);
    CPlugList plugs;
    WORD lines = 0;
    if (extension == ".hex") {
        lines = info.LoadFromFile(path, &image, &plugs);
    } else if (extension == ".dmp") {
        // A dump fills only the image; info and plugs stay as constructed.
        lines = ReadDump(path, image);
    } else if (extension == ".pda") {
        // A PDA file has a report of its own and uses none of the sections below.
        return DescribePda(path);
    } else {
        return "Unrecognized file format\n";
    }
    if (lines == 0) {
        return "Unable to load file.\n";
    }
    // The operands of + may be evaluated in any order, so a section must not count on another
    // having run before it or on where that one left the image.
    return IdentityLines(info) + PlacementLines(image) + PlugLine(plugs) + PlatformLine(info) +
           CompatLine(info) + RangeLines(image);
}

FileInfoReport BuildFileInfoReport(std::span<const FileInfoItem> items, CDiagnosticLog* log) {
    if (items.empty()) {
        return {"There were no files in the list. Add a file and try again.", "No File Info", true};
    }
    std::string text;
    bool any = false;
    for (const FileInfoItem& item : items) {
        // A single item is described even when it is not selected; with several, the selection
        // decides.
        if (!item.selected && items.size() != 1) {
            continue;
        }
        if (any) {
            text += kSeparator;
        }
        // Set after the test above, so that a separator stands between two files but not before
        // the first.
        any = true;
        text += item.path + "\n\n" + DescribeFile(item.path, log);
    }
    if (!any) {
        return {"There were no files selected. Select a file from the list and try again.",
                "No File Info", true};
    }
    return {text, "File Info", false};
}

}  // namespace romsmith
