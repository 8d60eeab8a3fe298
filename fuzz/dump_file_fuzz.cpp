// A text dump file read into an image, which is then walked. A dump that reads is written out
// again and must read back as the image it gave.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "romsmith/dump_file.h"
#include "romsmith/firmware_image.h"
#include "romsmith_round_trip.h"

namespace {

using romsmith::fuzzing::ImageRange;

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// What reading the written dump gives: a dump holds whole words, so a range of odd length comes
// back with the zero byte that completes its last word, and joins the next range when that
// makes it reach it. None when such a range would run past the address space.
std::optional<std::vector<ImageRange>> AsWritten(const std::vector<ImageRange>& ranges) {
    std::vector<ImageRange> written;
    for (ImageRange range : ranges) {
        if (range.bytes.size() % 2 != 0) {
            range.bytes.push_back(0);
        }
        if (range.End() > kAddressSpace) {
            return std::nullopt;
        }
        if (!written.empty() && written.back().End() == range.start) {
            written.back().bytes.insert(written.back().bytes.end(), range.bytes.begin(),
                                        range.bytes.end());
        } else {
            written.push_back(std::move(range));
        }
    }
    return written;
}

void CheckRoundTrip(romsmith::CFirmwareImage& image) {
    const auto expected = AsWritten(romsmith::fuzzing::RangesOf(image));
    if (!expected ||
        romsmith::fuzzing::ByteCount(*expected) > romsmith::fuzzing::kReadableImageBytes) {
        return;
    }
    const romsmith::fuzzing::ScratchFile file("dump_file");
    romsmith::ExportDump(file.Path(), image);
    romsmith::CFirmwareImage again;
    const WORD lines = romsmith::ReadDump(file.Path(), again);
    romsmith::fuzzing::RequireRoundTrip(lines != 0 || expected->empty(),
                                        "the written dump is refused");
    romsmith::fuzzing::RequireRoundTrip(romsmith::fuzzing::RangesOf(again) == *expected,
                                        "other ranges or bytes in the image");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);
    std::FILE* file = ::fmemopen(copy.data(), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    romsmith::CFirmwareImage image;
    std::ostream discard(nullptr);
    const WORD lines = romsmith::ReadDump(file, image, discard);
    std::fclose(file);
    if (lines != 0) {
        CheckRoundTrip(image);
    }
    std::vector<BYTE> piece(16);
    image.Rewind();
    while (image.NextChunk(piece.data(), nullptr, nullptr, 16, 0)) {
    }
    return 0;
}
