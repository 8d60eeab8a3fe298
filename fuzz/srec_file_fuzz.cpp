// A whole S-record file, read as a file and as a built-in resource, then walked and plugged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/pda_list.h"
#include "romsmith/plug_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);  // fmemopen wants a buffer even for an empty input
    std::FILE* file = ::fmemopen(copy.data(), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    romsmith::CFirmwareInfo info;
    romsmith::CFirmwareImage image;
    romsmith::CPlugList plugs;
    info.LoadFromFile(file, &image, &plugs);
    std::fclose(file);

    std::vector<BYTE> piece(2042);
    image.Rewind();
    while (image.NextChunk(piece.data(), nullptr, nullptr, 2042, 0x10000)) {
    }
    image.ChunkCount(2042, 0x10000);
    romsmith::CPdaList pda;
    pda.Insert(std::vector<WORD>{4, 0x0101, 1, 2, 3});
    info.Plug(image, plugs, pda, "C:\\fw\\fuzz.hex");

    romsmith::CFirmwareImage fromResource;
    info.LoadFromResource(std::string_view(reinterpret_cast<const char*>(data), size),
                          &fromResource, &plugs);
    return 0;
}
