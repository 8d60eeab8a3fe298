#pragma once

// What the Romsmith round trips share: a file to write to, images taken apart into their
// ranges, and the crash that reports a file that does not read back as it was written.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "romsmith/firmware_image.h"
#include "win32/types.h"

namespace romsmith::fuzzing {

// A broken round trip is a finding: stop with a message the fuzzer shows beside the input.
inline void RequireRoundTrip(bool holds, const char* failure) {
    if (!holds) {
        std::fprintf(stderr, "round trip: %s\n", failure);
        std::abort();
    }
}

// A file of this process for the writers, which take a path; removed afterwards.
class ScratchFile {
  public:
    explicit ScratchFile(const char* name)
        : path_((std::filesystem::temp_directory_path() /
                 (std::string("hvw_fuzz_") + name + '_' + std::to_string(::getpid())))
                    .string()) {}
    ~ScratchFile() { std::filesystem::remove(path_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

struct ImageRange {
    DWORD start = 0;
    std::vector<BYTE> bytes;

    std::uint64_t End() const { return std::uint64_t{start} + bytes.size(); }
    bool operator==(const ImageRange&) const = default;
};

// The image's ranges with their bytes. A range never starts where the one before it ends (the
// image would have grown that one instead), so pieces that follow on belong to one range.
inline std::vector<ImageRange> RangesOf(CFirmwareImage& image) {
    std::vector<ImageRange> ranges;
    std::vector<BYTE> piece(0xFFFF);
    DWORD start = 0;
    WORD length = 0;
    image.Rewind();
    while (image.NextChunk(piece.data(), &start, &length, 0xFFFF, 0)) {
        if (ranges.empty() || ranges.back().End() != start) {
            ranges.push_back(ImageRange{start, {}});
        }
        ranges.back().bytes.insert(ranges.back().bytes.end(), piece.begin(),
                                   piece.begin() + length);
    }
    return ranges;
}

inline std::size_t ByteCount(const std::vector<ImageRange>& ranges) {
    std::size_t count = 0;
    for (const ImageRange& range : ranges) {
        count += range.bytes.size();
    }
    return count;
}

// Reading appends a file's records one by one, and the image refuses an append that starts
// with more than this many bytes stored: an image no bigger always comes back.
inline constexpr std::size_t kReadableImageBytes =
    std::size_t{CFirmwareImage::kAppendPageLimit} * CFirmwareImage::kPageSize;

}  // namespace romsmith::fuzzing
