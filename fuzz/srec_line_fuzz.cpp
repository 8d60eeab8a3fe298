// One S-record line, with and without an image and a plug list to take it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/plug_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    romsmith::CFirmwareInfo info;
    romsmith::CFirmwareImage image;
    romsmith::CPlugList plugs;
    info.ParseLine(&image, &plugs, line, 1);
    info.ParseLine(nullptr, nullptr, line, 2);
    image.Rewind();
    BYTE piece[16];
    while (image.NextChunk(piece, nullptr, nullptr, sizeof piece, 0)) {
    }
    return 0;
}
