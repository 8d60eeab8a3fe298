// A text dump file read into an image, which is then walked.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

#include "romsmith/dump_file.h"
#include "romsmith/firmware_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);
    std::FILE* file = ::fmemopen(copy.data(), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    romsmith::CFirmwareImage image;
    std::ostream discard(nullptr);
    romsmith::ReadDump(file, image, discard);
    std::fclose(file);
    std::vector<BYTE> piece(16);
    image.Rewind();
    while (image.NextChunk(piece.data(), nullptr, nullptr, 16, 0)) {
    }
    return 0;
}
