// Reading S-record text into an image, its description and its plug list.

#include <algorithm>
#include <array>
#include <optional>

#include "line_reader.h"
#include "romsmith/firmware_info.h"
#include "romsmith/text_helpers.h"
#include "win32/shell_side.h"

namespace romsmith {

namespace {

// Data records below this address go into the image. From here up, just the plug, marker and
// information addresses below are accepted.
constexpr DWORD kImageDataLimit = 0xF00000;
constexpr DWORD kPlugAddress = 0xFF000000;
constexpr DWORD kMarkerAddress = 0xFF100000;
constexpr DWORD kInformationFirst = 0xFF200000;
constexpr DWORD kInformationLast = 0xFF2FFFFF;
constexpr WORD kMaxInformationWords = 20;
constexpr std::array<BYTE, 2> kMarkerBytes = {0xDE, 0xC0};

enum class RecordKind { kIgnored, kData, kExecution, kInvalid };

// The address width is in hexadecimal digits, two for each address byte, because ParseLine
// measures lines in characters.
struct RecordType {
    RecordKind kind;
    std::size_t addressDigits;
};

// Data types S1, S2 and S3 have 4, 6 and 8 address digits, and S9, S8 and S7 are the execution
// records of the same widths. S0 and S5 are ignored but keep a width of 0, so ParseLine still
// checks their length and checksum. S4, S6 and digits above 9 are invalid.
RecordType TypeOf(int digit) {
    switch (digit) {
        case 0:
        case 5:
            return {RecordKind::kIgnored, 0};
        case 1:
            return {RecordKind::kData, 4};
        case 2:
            return {RecordKind::kData, 6};
        case 3:
            return {RecordKind::kData, 8};
        case 7:
            return {RecordKind::kExecution, 8};
        case 8:
            return {RecordKind::kExecution, 6};
        case 9:
            return {RecordKind::kExecution, 4};
        default:
            return {RecordKind::kInvalid, 0};
    }
}

// Little-endian 32-bit value i of a plug or marker record; bytes the record lacks read as 0.
DWORD ValueAt(const BYTE* data, std::size_t count, std::size_t i) {
    DWORD value = 0;
    for (std::size_t b = 0; b < 4; ++b) {
        const std::size_t at = 4 * i + b;
        if (at < count) {
            value |= DWORD{data[at]} << (8 * b);
        }
    }
    return value;
}

// Digit values by character, 0xFF for a character that is no hexadecimal digit.
constexpr std::array<BYTE, 256> MakeDigitTable() {
    std::array<BYTE, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const int value = HexValue(static_cast<char>(c));
        table[static_cast<std::size_t>(c)] = value < 0 ? 0xFF : static_cast<BYTE>(value);
    }
    return table;
}

// Built at compile time, so ParseLine validates and converts a character with one lookup.
constexpr std::array<BYTE, 256> kDigitValue = MakeDigitTable();

// Does no bounds check, unlike ValueAt: the caller must make sure that byte 2 * i + 1 exists.
WORD WordAt(const BYTE* data, std::size_t i) {
    return static_cast<WORD>(data[2 * i] | data[2 * i + 1] << 8);
}

}  // namespace

// Checks the whole line, from characters to checksum, before it touches the image, the plug list
// or the stored information, so a damaged line changes none of them. TRUE means the line was
// acceptable, which includes ignored records and records whose destination is null. The line must
// come without its line ending, since a carriage return would count as a bad character.
BOOL CFirmwareInfo::ParseLine(CFirmwareImage* image, CPlugList* plugs, std::string_view line,
                              WORD lineNumber) {
    const unsigned number = lineNumber;
    const std::size_t n = line.size();
    if (n > kMaxLineLength) {
        ROMSMITH_LOG(log_, "ERROR: Line %u: line length invalid.\n", number);
        return FALSE;
    }
    // Only the parts written are read: no need to clear them first.
    std::array<BYTE, kMaxLineLength> digit;
    // Starts behind the 'S', which is no hexadecimal digit, and leaves digit[0] unset. As this
    // runs before the test for 'S', a line with both faults is reported for its bad character.
    for (std::size_t i = 1; i < n; ++i) {
        const BYTE value = kDigitValue[static_cast<unsigned char>(line[i])];
        if (value == 0xFF) {
            ROMSMITH_LOG(log_, "Error: Line %u: Bad character found. Cannot process file.\n",
                         number);
            return FALSE;
        }
        digit[i] = static_cast<BYTE>(value);
    }
    if (n == 0 || line[0] != 'S') {
        ROMSMITH_LOG(log_, "Error: Line %u: record does not begin with 'S'\n", number);
        return FALSE;
    }
    // Without a type digit and a count there is nothing to read the record by.
    if (n < 4) {
        ROMSMITH_LOG(log_, "ERROR: Line %u: line length invalid.\n", number);
        return FALSE;
    }
    const RecordType type = TypeOf(digit[1]);
    if (type.kind == RecordKind::kInvalid) {
        ROMSMITH_LOG(log_, "ERROR: Line %u: record type invalid or unsupported.\n", number);
        return FALSE;
    }
    if (type.kind == RecordKind::kIgnored) {
        ROMSMITH_LOG(log_, "Info records ignored.\n");
    }
    const std::size_t count = std::size_t{digit[2]} << 4 | digit[3];
    // The 6 covers 'S', the type digit, two count digits and two checksum digits. For S3 the
    // minimum is 8 + 6 = 14 characters.
    const std::size_t minimum = type.addressDigits + 6;
    // The count covers the bytes behind it, and the 4 stands for 'S', the type and the count
    // itself. An S3 record with 16 data bytes has count 0x15 = 21, so n must be 2 * 21 + 4 = 46.
    // An execution record carries no data and must have exactly the minimum length.
    const bool lengthOk =
        2 * count + 4 == n && (type.kind == RecordKind::kExecution ? n == minimum : n >= minimum);
    if (!lengthOk) {
        ROMSMITH_LOG(log_, "ERROR: Line %u: line length invalid.\n", number);
        return FALSE;
    }
    // The count, the address, the data and the checksum as bytes.
    std::array<BYTE, kMaxLineLength / 2> bytes;
    unsigned sum = 0;
    // The length check made n even, so digit[i + 1] exists for each pair.
    for (std::size_t i = 2, b = 0; i < n; i += 2, ++b) {
        bytes[b] = static_cast<BYTE>(digit[i] << 4 | digit[i + 1]);
        sum += bytes[b];
    }
    // The checksum is the ones' complement of the other bytes' sum, so adding it too gives a low
    // byte of 0xFF. An S7 record for address 0 has the bytes 05 00 00 00 00 FA, and 0x05 + 0xFA =
    // 0xFF.
    if ((sum & 0xFF) != 0xFF) {
        ROMSMITH_LOG(log_, "ERROR: Line %u: Checksum failed.\n", number);
        return FALSE;
    }
    const std::size_t addressBytes = type.addressDigits / 2;
    // The address is stored with its highest byte first, while the values inside plug, marker and
    // information records are little-endian.
    DWORD address = 0;
    for (std::size_t b = 0; b < addressBytes; ++b) {
        address = address << 8 | bytes[1 + b];
    }
    const BYTE* data = bytes.data() + 1 + addressBytes;
    // For the S3 record of 46 characters this is (46 - 14) / 2 = 16, which leaves out the checksum
    // byte.
    const std::size_t dataCount = (n - minimum) / 2;

    switch (type.kind) {
        case RecordKind::kExecution:
            if (image == nullptr) {
                return TRUE;
            }
            // A repeated execution record is accepted if it gives the same address. The load
            // functions clear the address beforehand, so one left from an earlier load causes no
            // conflict.
            if (!image->HasExecutionAddress()) {
                image->SetExecutionAddress(address);
            } else if (image->ExecutionAddress() != address) {
                ROMSMITH_LOG(log_, "ERROR: Line %u: 2nd execution address found!\n", number);
                return FALSE;
            }
            return TRUE;
        case RecordKind::kData:
            return ParseDataRecord(image, plugs, address, data, dataCount, lineNumber);
        default:
            return TRUE;
    }
}

// Sends a checked data record to its destination by address alone. Plug and marker records need no
// minimum size, because ValueAt reads absent bytes as 0. An address at or above the image limit
// that matches none of the reserved ones fails the load.
BOOL CFirmwareInfo::ParseDataRecord(CFirmwareImage* image, CPlugList* plugs, DWORD address,
                                    const BYTE* data, std::size_t count, WORD lineNumber) {
    const unsigned number = lineNumber;
    if (address < kImageDataLimit) {
        // A record without data adds nothing.
        if (image == nullptr || count == 0) {
            return TRUE;
        }
        if (!image->Append(data, address, static_cast<WORD>(count))) {
            ROMSMITH_LOG(log_, "Error: Line %u: Image memory full. Cannot process file.\n", number);
            return FALSE;
        }
        return TRUE;
    }
    if (address == kPlugAddress) {
        if (plugs != nullptr) {
            // The record holds code, target and length in that order, while AddPlug takes the
            // target first.
            plugs->AddPlug(ValueAt(data, count, 1), ValueAt(data, count, 0),
                           ValueAt(data, count, 2));
        }
        return TRUE;
    }
    if (address == kMarkerAddress) {
        return ParseMarker(image, data, count, lineNumber);
    }
    if (address >= kInformationFirst && address <= kInformationLast) {
        return ParseInformation(data, count, lineNumber);
    }
    ROMSMITH_LOG(log_, "Line %u: Unknown record type\n", number);
    return FALSE;
}

// Writes the two marker bytes just below the address in the first value, provided the third value
// is not zero. A record of 8 data bytes or fewer lacks the third value, which then reads as 0, so
// nothing is written. The address is checked even when there is no image.
BOOL CFirmwareInfo::ParseMarker(CFirmwareImage* image, const BYTE* data, std::size_t count,
                                WORD lineNumber) {
    const DWORD place = ValueAt(data, count, 0);
    if (ValueAt(data, count, 2) == 0) {
        return TRUE;
    }
    // The marker goes two bytes below the given address, which must leave room for it.
    if (place < kMarkerBytes.size()) {
        ROMSMITH_LOG(log_, "Line %u: Marker address out of range.\n", unsigned{lineNumber});
        return FALSE;
    }
    if (image == nullptr) {
        return TRUE;
    }
    // The subtraction cannot wrap after the check above. A place of 0x1000 puts the bytes at
    // 0x0FFE and 0x0FFF.
    const DWORD target = place - static_cast<DWORD>(kMarkerBytes.size());
    const WORD size = static_cast<WORD>(kMarkerBytes.size());
    // Append is tried only when Overwrite refuses, so a marker whose place the image already holds
    // replaces those bytes and does not add a second chunk for them.
    if (!image->Overwrite(kMarkerBytes.data(), target, size) &&
        !image->Append(kMarkerBytes.data(), target, size)) {
        ROMSMITH_LOG(log_, "Error: Line %u: Image memory full. Cannot process file.\n",
                     unsigned{lineNumber});
        return FALSE;
    }
    return TRUE;
}

// An information record is a row of little-endian words: the number of words that follow, a type,
// then fields that depend on the type. The size has to match the data exactly before any field is
// read.
BOOL CFirmwareInfo::ParseInformation(const BYTE* data, std::size_t count, WORD lineNumber) {
    const unsigned number = lineNumber;
    // The size word itself must be there to be compared.
    if (count < 2 || 2 * std::size_t{WordAt(data, 0)} + 2 != count) {
        ROMSMITH_LOG(log_, "Line %u: Record length does not correspond to size field.\n", number);
        return FALSE;
    }
    // A size of 5 goes with 2 * 5 + 2 = 12 data bytes, the size word included.
    const WORD size = WordAt(data, 0);
    if (size > kMaxInformationWords) {
        ROMSMITH_LOG(log_, "Line %u: Record length too long.\n", number);
        return FALSE;
    }
    // A record of only its size word has no type.
    if (size == 0) {
        ROMSMITH_LOG(log_, "Line %u: Invalid record format. \n", number);
        return FALSE;
    }
    // One element more than the limit, since w[0] holds the size itself. The fields therefore keep
    // their record positions, and w[size] is the last one filled.
    std::array<WORD, kMaxInformationWords + 1> w{};
    for (std::size_t i = 0; i <= size; ++i) {
        w[i] = WordAt(data, i);
    }
    const auto invalid = [&] {
        ROMSMITH_LOG(log_, "Line %u: Invalid record format. \n", number);
        return FALSE;
    };
    switch (w[1]) {
        case 1: {
            if (size != 5) {
                return invalid();
            }
            // Word 3 of the record goes into the last member of the slot, behind words 4 and 5. An
            // identity that is neither primary nor station is accepted without being stored.
            const IdentitySlot identity{1, w[2], w[4], w[5], w[3]};
            if (w[2] == IdentitySlot::kPrimary) {
                primary = identity;
            } else if (w[2] == IdentitySlot::kStation) {
                station = identity;
            }
            return TRUE;
        }
        case 2:
            // Word 3 is the index into compat, so its range is checked before it is used. A later
            // record with the same index replaces the earlier one.
            if (size != 6 || w[3] >= kCompatSlots) {
                return invalid();
            }
            compat[w[3]] = CompatSlot{1, w[2], w[3], w[4], w[5], w[6]};
            return TRUE;
        case 3:
            // A record too short to hold the sequence leaves it as it was.
            if (size >= 2) {
                buildSequence = w[2];
                ROMSMITH_LOG(log_, "Build sequence: %u\n", unsigned{buildSequence});
            }
            return TRUE;
        case 4: {
            if (size != 5) {
                return invalid();
            }
            // Platform records have no index of their own and take the first free slot in file
            // order.
            auto slot = std::find_if(platforms.begin(), platforms.end(),
                                     [](const PlatformSlot& s) { return !s.present; });
            // With all slots taken, the last one is overwritten, so it ends up with the latest
            // record while the earlier slots keep theirs.
            if (slot == platforms.end()) {
                slot = platforms.end() - 1;
            }
            *slot = PlatformSlot{1, w[2], {w[3], w[4], w[5]}};
            return TRUE;
        }
        default:
            // An unknown type is logged with its words but does not fail the load.
            ROMSMITH_LOG(log_, "Unknown firmware info record - size: %x, type %x; ", unsigned{size},
                         unsigned{w[1]});
            ROMSMITH_LOG(log_, "Data:  ");
            for (std::size_t i = 2; i <= size; ++i) {
                ROMSMITH_LOG(log_, "%x ", unsigned{w[i]});
            }
            ROMSMITH_LOG(log_, "\n");
            return TRUE;
    }
}

// Returns the number of lines read, or 0 on failure. The stored information and the execution
// address are reset before the file is opened, so a missing file does not leave those of an
// earlier load behind. The plug list is not cleared here; its earlier records stay unless the
// caller removes them.
WORD CFirmwareInfo::LoadFromFile(const std::string& path, CFirmwareImage* image, CPlugList* plugs) {
    Reset();
    if (image != nullptr) {
        image->ClearExecutionAddress();
    }
    std::FILE* file = std::fopen(hvw::win32::HostPathOf(path).c_str(), "rb");
    if (file == nullptr) {
        ROMSMITH_LOG(log_, "File not found. ");
        return 0;
    }
    const WORD lines = LoadFromFile(file, image, plugs);
    std::fclose(file);
    return lines;
}

// Reads from the current position and leaves the file open for the caller. Lines take effect as
// they are parsed, so after a result of 0 the image, the plug list and the stored information may
// already hold records from before the failing line.
WORD CFirmwareInfo::LoadFromFile(std::FILE* file, CFirmwareImage* image, CPlugList* plugs) {
    Reset();
    if (image != nullptr) {
        image->ClearExecutionAddress();
    }
    LineReader reader(file, kMaxLineLength);
    std::string_view line;
    // Wider than the WORD result, so lines past 65535 still get their true number in the messages.
    DWORD lineNumber = 0;
    // Reading stops after the first line taken beyond the limit (or once the 16-bit count is
    // full); what follows may only be blank, or the file would pass as whole with its tail unread.
    std::optional<WORD> linesAtLimit;
    for (;;) {
        const LineReader::Status status = reader.Next(line);
        if (status == LineReader::Status::kEnd) {
            break;
        }
        ++lineNumber;
        if (linesAtLimit) {
            if (status == LineReader::Status::kLine && line.empty()) {
                continue;
            }
            ROMSMITH_LOG(log_,
                         "Error: Line %u: File is longer than %u lines. Cannot process file.\n",
                         static_cast<unsigned>(lineNumber), static_cast<unsigned>(kLineLimit + 1));
            return 0;
        }
        if (status == LineReader::Status::kTooLong) {
            ROMSMITH_LOG(log_, "ERROR: Line %u: line length invalid.\n",
                         static_cast<unsigned>(lineNumber));
            return 0;
        }
        if (line.empty()) {
            // Blank lines skip the limit check at the end of the loop, so they need this stop of
            // their own before the number outgrows 16 bits.
            if (lineNumber == 0xFFFF) {
                linesAtLimit = static_cast<WORD>(lineNumber);
            }
            continue;
        }
        if (!ParseLine(image, plugs, line, static_cast<WORD>(lineNumber))) {
            return 0;
        }
        // The check follows the parsing, so a record on line kLineLimit + 1 is still taken and is
        // then the last.
        if (lineNumber > kLineLimit) {
            linesAtLimit = static_cast<WORD>(lineNumber);
        }
    }
    // Blank lines behind the stopping point are not part of the result.
    const WORD linesRead = linesAtLimit.value_or(static_cast<WORD>(lineNumber));
    if (image != nullptr && !image->HasExecutionAddress()) {
        ROMSMITH_LOG(log_, "Error: Line %u: End reached without an execution address record.\n",
                     unsigned{linesRead});
        return 0;
    }
    return linesRead;
}

// Does the same for text held in memory, numbering lines from 1 and counting blank ones. Result 0
// again means failure, also for an empty resource, and records from before a bad line may already
// be stored.
WORD CFirmwareInfo::LoadFromResource(std::string_view resource, CFirmwareImage* image,
                                     CPlugList* plugs) {
    Reset();
    if (image != nullptr) {
        image->ClearExecutionAddress();
    }
    WORD lineNumber = 0;
    while (!resource.empty()) {
        const std::size_t feed = resource.find('\n');
        std::string_view line = resource.substr(0, feed);
        // Takes the line feed away with the line; without one, the rest of the text is the last
        // line.
        resource.remove_prefix(feed == std::string_view::npos ? resource.size() : feed + 1);
        // Cuts at the first carriage return, so text with either line ending works. When there is
        // none, find returns npos and the line stays whole.
        line = line.substr(0, line.find('\r'));
        // More text remains although the 16-bit count is full, and another step would wrap it to
        // 0.
        if (lineNumber == 0xFFFF) {
            return 0;
        }
        ++lineNumber;
        if (!line.empty() && !ParseLine(image, plugs, line, lineNumber)) {
            return 0;
        }
    }
    if (image != nullptr && !image->HasExecutionAddress()) {
        return 0;
    }
    return lineNumber;
}

}  // namespace romsmith
