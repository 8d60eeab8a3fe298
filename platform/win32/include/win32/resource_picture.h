#pragma once

// Icons and bitmaps for a machine with no screen: a picture is rows of palette letters, enough
// to tell two icons apart, to compare them in a test and to draw them if someone wants to. An
// icon resource is a group of pictures of several sizes with a line saying what it shows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace hvw::win32 {

struct PictureColour {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
};

// '.' is transparent; every other letter of the palette is one of the sixteen standard colours.
inline std::optional<PictureColour> PaletteColour(char letter) {
    switch (letter) {
        case 'K':
            return PictureColour{0, 0, 0};
        case 'r':
            return PictureColour{128, 0, 0};
        case 'g':
            return PictureColour{0, 128, 0};
        case 'y':
            return PictureColour{128, 128, 0};
        case 'b':
            return PictureColour{0, 0, 128};
        case 'm':
            return PictureColour{128, 0, 128};
        case 'c':
            return PictureColour{0, 128, 128};
        case 'L':
            return PictureColour{192, 192, 192};
        case 'D':
            return PictureColour{128, 128, 128};
        case 'R':
            return PictureColour{255, 0, 0};
        case 'G':
            return PictureColour{0, 255, 0};
        case 'Y':
            return PictureColour{255, 255, 0};
        case 'B':
            return PictureColour{0, 0, 255};
        case 'M':
            return PictureColour{255, 0, 255};
        case 'C':
            return PictureColour{0, 255, 255};
        case 'W':
            return PictureColour{255, 255, 255};
        default:
            return std::nullopt;
    }
}

inline bool IsPaletteLetter(char letter) {
    return letter == '.' || PaletteColour(letter).has_value();
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;
};

inline Picture PictureFromRows(std::vector<std::string> rows) {
    Picture picture;
    picture.height = static_cast<int>(rows.size());
    picture.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    picture.rows = std::move(rows);
    return picture;
}

// Every pixel doubled both ways: the large form of an icon drawn at 16 by 16.
inline Picture Doubled(const Picture& picture) {
    std::vector<std::string> rows;
    for (const std::string& row : picture.rows) {
        std::string wide;
        for (char letter : row) {
            wide += letter;
            wide += letter;
        }
        rows.push_back(wide);
        rows.push_back(wide);
    }
    return PictureFromRows(std::move(rows));
}

// Pictures of one height side by side, as an image list's bitmap holds them.
inline Picture Strip(const std::vector<Picture>& pictures) {
    std::vector<std::string> rows(pictures.empty() ? 0 : pictures.front().rows.size());
    for (const Picture& picture : pictures) {
        for (std::size_t i = 0; i < rows.size() && i < picture.rows.size(); ++i) {
            rows[i] += picture.rows[i];
        }
    }
    return PictureFromRows(std::move(rows));
}

struct IconGroup {
    std::string description;
    std::vector<Picture> images;

    const Picture* ImageOfSize(int width, int height) const {
        for (const Picture& image : images) {
            if (image.width == width && image.height == height) {
                return &image;
            }
        }
        return nullptr;
    }
};

}  // namespace hvw::win32
