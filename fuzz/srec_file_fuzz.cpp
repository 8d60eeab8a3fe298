// A whole S-record file, read as a file and as a built-in resource, then walked and plugged. A
// file that reads is written out again with its plugs and information records and must read
// back as the same image, execution address, plugs and description. Marker records need no
// writing of their own: the bytes they put in are part of the image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/pda_list.h"
#include "romsmith/plug_list.h"
#include "romsmith/srec_export.h"
#include "romsmith/text_helpers.h"
#include "romsmith_round_trip.h"

namespace {

using romsmith::CFirmwareImage;
using romsmith::CFirmwareInfo;
using romsmith::CPlugList;
using romsmith::fuzzing::RequireRoundTrip;

constexpr DWORD kInformationAddress = 0xFF200000;
// Data records from here up are the reader's own records, not image data.
constexpr DWORD kReservedAddresses = 0xF00000;
constexpr WORD kExportRecordBytes = 16;

// One information record {w0 = words after it, type, fields...} as an S-record line.
std::string InformationLine(WORD type, std::initializer_list<WORD> fields) {
    std::vector<BYTE> bytes;
    const auto put = [&bytes](WORD word) {
        bytes.push_back(static_cast<BYTE>(word));
        bytes.push_back(static_cast<BYTE>(word >> 8));
    };
    put(static_cast<WORD>(fields.size() + 1));
    put(type);
    for (const WORD field : fields) {
        put(field);
    }
    std::string line;
    romsmith::BuildS3Record(line, bytes, kInformationAddress);
    return line + "\r\n";
}

// The tool writes no information records, so the round trip writes back the ones the
// description came from.
std::vector<std::string> InformationLines(const CFirmwareInfo& info) {
    std::vector<std::string> lines;
    for (const romsmith::IdentitySlot* identity : {&info.primary, &info.station}) {
        if (identity->present) {
            lines.push_back(InformationLine(
                1, {identity->component, identity->variant, identity->major, identity->minor}));
        }
    }
    for (const romsmith::CompatSlot& slot : info.compat) {
        if (slot.present) {
            lines.push_back(InformationLine(
                2, {slot.role, slot.interface, slot.variant, slot.bottom, slot.top}));
        }
    }
    if (info.buildSequence != 0) {
        lines.push_back(InformationLine(3, {info.buildSequence}));
    }
    for (const romsmith::PlatformSlot& slot : info.platforms) {
        if (slot.present) {
            lines.push_back(InformationLine(
                4, {slot.platform, slot.values[0], slot.values[1], slot.values[2]}));
        }
    }
    return lines;
}

// The fields of an absent slot mean nothing.
bool SameIdentity(const romsmith::IdentitySlot& a, const romsmith::IdentitySlot& b) {
    return a.present == b.present &&
           (!a.present || (a.component == b.component && a.major == b.major && a.minor == b.minor &&
                           a.variant == b.variant));
}

bool SameCompat(const romsmith::CompatSlot& a, const romsmith::CompatSlot& b) {
    return a.present == b.present &&
           (!a.present || (a.role == b.role && a.interface == b.interface &&
                           a.variant == b.variant && a.bottom == b.bottom && a.top == b.top));
}

bool SamePlatform(const romsmith::PlatformSlot& a, const romsmith::PlatformSlot& b) {
    return a.present == b.present &&
           (!a.present || (a.platform == b.platform && a.values == b.values));
}

bool SameDescription(const CFirmwareInfo& a, const CFirmwareInfo& b) {
    if (!SameIdentity(a.primary, b.primary) || !SameIdentity(a.station, b.station) ||
        a.buildSequence != b.buildSequence) {
        return false;
    }
    for (std::size_t i = 0; i < a.compat.size(); ++i) {
        if (!SameCompat(a.compat[i], b.compat[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.platforms.size(); ++i) {
        if (!SamePlatform(a.platforms[i], b.platforms[i])) {
            return false;
        }
    }
    return true;
}

bool SamePlugs(CPlugList& a, CPlugList& b) {
    a.Rewind();
    b.Rewind();
    for (;;) {
        const romsmith::PlugRecord* x = a.Next();
        const romsmith::PlugRecord* y = b.Next();
        if (x == nullptr || y == nullptr) {
            return x == y;
        }
        if (x->code != y->code || x->target != y->target || x->length != y->length ||
            x->status != y->status) {
            return false;
        }
    }
}

// Whether the reader can take back what ExportSrec writes: every piece is a data record at its
// start address, which must lie below the reserved addresses; the image must fit what a read
// can store, and the file the reader's line limit.
bool Rereadable(CFirmwareImage& image, const CPlugList& plugs, std::size_t informationLines) {
    if (romsmith::fuzzing::ByteCount(romsmith::fuzzing::RangesOf(image)) >
        romsmith::fuzzing::kReadableImageBytes) {
        return false;
    }
    const std::size_t lines =
        image.ChunkCount(kExportRecordBytes, 0) + plugs.Count() + informationLines + 1;
    if (lines > CFirmwareInfo::kLineLimit) {
        return false;
    }
    DWORD start = 0;
    image.Rewind();
    while (image.NextChunk(nullptr, &start, nullptr, kExportRecordBytes, 0)) {
        if (start >= kReservedAddresses) {
            return false;
        }
    }
    return true;
}

bool AppendLines(const std::string& path, const std::vector<std::string>& lines) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        return false;
    }
    bool written = true;
    for (const std::string& line : lines) {
        written = written && std::fputs(line.c_str(), file) >= 0;
    }
    return std::fclose(file) == 0 && written;
}

void CheckRoundTrip(const CFirmwareInfo& info, CFirmwareImage& image, CPlugList& plugs) {
    const std::vector<std::string> information = InformationLines(info);
    if (!Rereadable(image, plugs, information.size())) {
        return;
    }
    const romsmith::fuzzing::ScratchFile file("srec_file");
    RequireRoundTrip(romsmith::ExportSrec(file.Path(), image, &plugs) != 0,
                     "the image could not be written");
    RequireRoundTrip(AppendLines(file.Path(), information),
                     "the information records could not be written");

    CFirmwareInfo again;
    CFirmwareImage imageAgain;
    CPlugList plugsAgain;
    RequireRoundTrip(again.LoadFromFile(file.Path(), &imageAgain, &plugsAgain) != 0,
                     "the written file is refused");
    RequireRoundTrip(romsmith::fuzzing::RangesOf(image) == romsmith::fuzzing::RangesOf(imageAgain),
                     "other ranges or bytes in the image");
    RequireRoundTrip(image.HasExecutionAddress() == imageAgain.HasExecutionAddress() &&
                         image.ExecutionAddress() == imageAgain.ExecutionAddress(),
                     "another execution address");
    RequireRoundTrip(SamePlugs(plugs, plugsAgain), "other plug records");
    RequireRoundTrip(SameDescription(info, again), "another description");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);  // fmemopen wants a buffer even for an empty input
    std::FILE* file = ::fmemopen(copy.data(), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    CFirmwareInfo info;
    CFirmwareImage image;
    CPlugList plugs;
    const WORD lines = info.LoadFromFile(file, &image, &plugs);
    std::fclose(file);
    if (lines != 0) {
        CheckRoundTrip(info, image, plugs);
    }

    std::vector<BYTE> piece(2042);
    image.Rewind();
    while (image.NextChunk(piece.data(), nullptr, nullptr, 2042, 0x10000)) {
    }
    image.ChunkCount(2042, 0x10000);
    romsmith::CPdaList pda;
    pda.Insert(std::vector<WORD>{4, 0x0101, 1, 2, 3});
    info.Plug(image, plugs, pda, "C:\\fw\\fuzz.hex");

    CFirmwareImage fromResource;
    info.LoadFromResource(std::string_view(reinterpret_cast<const char*>(data), size),
                          &fromResource, &plugs);
    return 0;
}
