/*
 * Converts memory images to and from text dumps. ExportDump writes a line for each piece of at
 * most 16 bytes, with its start address and its words. ReadDump passes its lines through
 * ParseDumpLine to Store, which appends the data once at its address or has Fill repeat it over a
 * range. Both return a line count in which 0 covers failure as well as an empty input, and data
 * appended before a faulty line stays in the image.
 */
#include "romsmith/dump_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

#include "line_reader.h"
#include "romsmith/text_helpers.h"
#include "win32/shell_side.h"

namespace romsmith {

namespace {

constexpr WORD kPieceBytes = 16;
constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxDataBytes = 64;
constexpr std::size_t kMaxAddressDigits = 8;
constexpr std::uint64_t kFillPiece = 32;

// The end is set only for lines that give a range. After a successful parse dataBytes is even and
// at least 2.
struct DumpLine {
    DWORD start = 0;
    std::optional<DWORD> end;
    std::array<BYTE, kMaxDataBytes> data{};
    std::size_t dataBytes = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
}

// Takes the hexadecimal digits at the front and leaves the rest in text. More than 8 digits,
// leading zeros included, are refused, since they would not fit a DWORD.
std::optional<DWORD> TakeAddress(std::string_view& text) {
    DWORD value = 0;
    std::size_t digits = 0;
    while (digits < text.size() && HexValue(text[digits]) >= 0) {
        value = value << 4 | static_cast<DWORD>(HexValue(text[digits]));
        ++digits;
    }
    if (digits == 0 || digits > kMaxAddressDigits) {
        return std::nullopt;
    }
    text.remove_prefix(digits);
    return value;
}

// A line "100-10F: 1234" gives start 0x100, end 0x10F and one word of data; without "-10F" the end
// stays unset.
std::optional<DumpLine> ParseDumpLine(std::string_view text) {
    DumpLine line;
    const auto start = TakeAddress(text);
    if (!start) {
        return std::nullopt;
    }
    line.start = *start;
    SkipBlanks(text);
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
        SkipBlanks(text);
        line.end = TakeAddress(text);
        if (!line.end) {
            return std::nullopt;
        }
        SkipBlanks(text);
    }
    // The data begins at the next hexadecimal digit. Blanks alone may also stand before it: then
    // its first digit is data, not a separator.
    while (!text.empty() && HexValue(text.front()) < 0) {
        text.remove_prefix(1);
    }
    const int words = ParseHexList(line.data, text, 2);
    // A line without data is refused, which also keeps dataBytes from being 0 in the modulo of
    // Fill.
    if (words < 1) {
        return std::nullopt;
    }
    line.dataBytes = 2 * static_cast<std::size_t>(words);
    return line;
}

// The words repeated from start to end inclusive, in pieces of at most 32 bytes. Reckoned in 64
// bits: an end at the top of the address space must not wrap the walk back to 0.
bool Fill(CFirmwareImage& image, const DumpLine& line) {
    std::uint64_t at = line.start;
    const std::uint64_t end = *line.end;
    // A span that ends below its start is a fault in the file, not an empty fill.
    if (end < at) {
        return false;
    }
    // Kept across pieces, so the repeated data runs on where one piece ends instead of starting
    // afresh.
    std::size_t pattern = 0;
    std::array<BYTE, kFillPiece> piece{};
    while (at <= end) {
        // The end is inclusive, hence the + 1. A fill from 0x100 to 0x12F covers 48 bytes: one
        // piece of 32, one of 16, and then at is 0x130 and the loop ends.
        const std::size_t size = static_cast<std::size_t>(std::min(end - at + 1, kFillPiece));
        for (std::size_t i = 0; i < size; ++i) {
            piece[i] = line.data[pattern];
            pattern = (pattern + 1) % line.dataBytes;
        }
        if (!image.Append(piece.data(), static_cast<DWORD>(at), static_cast<WORD>(size))) {
            return false;
        }
        at += size;
    }
    return true;
}

bool Store(CFirmwareImage& image, const DumpLine& line) {
    // An end of 0 is handled like a missing one: the data is stored once at the start address.
    if (!line.end || *line.end == 0) {
        return image.Append(line.data.data(), line.start, static_cast<WORD>(line.dataBytes)) !=
               FALSE;
    }
    return Fill(image, line);
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

WORD ExportDump(const std::string& path, CFirmwareImage& image) {
    std::FILE* file = std::fopen(hvw::win32::HostPathOf(path).c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    // One spare byte: a piece of odd length ends with a word whose high byte is 0.
    std::array<BYTE, kPieceBytes + 1> bytes{};
    DWORD start = 0;
    WORD length = 0;
    WORD lines = 0;
    bool written = true;
    image.Rewind();
    while (image.NextChunk(bytes.data(), &start, &length, kPieceBytes, 0)) {
        // The buffer is reused, so this byte has to be cleared for each piece, or an odd one would
        // pick up a leftover. The low byte comes first: bytes 12 34 56 are written as 3412,0056.
        bytes[length] = 0;
        // Once an output call fails, written stays false and further output is skipped, though the
        // loop still runs to the end of the image.
        written = written && std::fprintf(file, "%x: ", static_cast<unsigned>(start)) > 0;
        for (WORD i = 0; i < length; i += 2) {
            const unsigned word = bytes[i] | bytes[i + 1] << 8;
            written = written && std::fprintf(file, i == 0 ? "%04x" : ",%04x", word) > 0;
        }
        written = written && std::fputs("\r\n", file) >= 0;
        ++lines;
    }
    // The close stands first so that it happens even after a failed write. It can also fail
    // itself, when buffered data cannot be written out.
    written = std::fclose(file) == 0 && written;
    return written ? lines : 0;
}

WORD ReadDump(std::FILE* file, CFirmwareImage& image, std::ostream& diagnostics) {
    LineReader reader(file, kMaxLineLength);
    std::string_view text;
    DWORD lineNumber = 0;
    for (;;) {
        const LineReader::Status status = reader.Next(text);
        if (status == LineReader::Status::kEnd) {
            break;
        }
        ++lineNumber;
        const auto fail = [&] {
            diagnostics << "\nERROR reading line " << lineNumber;
            return WORD{0};
        };
        if (status == LineReader::Status::kTooLong || lineNumber > 0xFFFF) {
            return fail();
        }
        // A line of blanks becomes empty here and is skipped. Leading blanks are not removed, so
        // an address or a comment mark must stand in the first column.
        text = TrimTrailingBlanks(text);
        if (text.empty() || text.front() == ';' || text.front() == '#') {
            continue;
        }
        const auto line = ParseDumpLine(text);
        if (!line || !Store(image, *line)) {
            return fail();
        }
    }
    // Blank lines and comments are included in the count, so a file with nothing else still
    // returns more than 0.
    return static_cast<WORD>(lineNumber);
}

WORD ReadDump(const std::string& path, CFirmwareImage& image) {
    std::FILE* file = std::fopen(hvw::win32::HostPathOf(path).c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    // The stream overload leaves the file open, so closing it falls to this one.
    const WORD lines = ReadDump(file, image, std::cout);
    std::fclose(file);
    return lines;
}

}  // namespace romsmith
