#pragma once

// --pictures: a PNG of each window the screen record has shown, in the order they came up,
// named by that order, the virtual time and the title ("003-12.500s-Configuration.png").

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "win32/screen_record.h"

namespace hvw::hvwsim {

struct PictureFile {
    std::string name;
    std::vector<std::uint8_t> png;
};

std::vector<PictureFile> ScreenPictures(const win32::ScreenRecord& record);

// Makes the folder when missing and writes every picture into it; what went wrong, or empty.
std::string WriteScreenPictures(const win32::ScreenRecord& record,
                                const std::filesystem::path& folder);

}  // namespace hvw::hvwsim
