/*
 * Draws each system icon as a square grid of letters and converts the grid to a picture on
 * request. Every builder starts from a blank grid and lays shapes over it; later shapes overwrite
 * earlier ones, so the order of drawing matters. Nothing is cached, so each request draws again.
 */
#include "system_icons.h"

#include <string>
#include <vector>

#include "win32/picture_api.h"

namespace hvw::win32 {
namespace {

constexpr int kSize = 32;

using Rows = std::vector<std::string>;

Rows Blank() {
    return Rows(kSize, std::string(kSize, '.'));
}

// Cells outside the grid are dropped, so the shapes need no clipping of their own.
void Put(Rows& rows, int x, int y, char letter) {
    if (x >= 0 && x < kSize && y >= 0 && y < kSize) {
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = letter;
    }
}

// Right and bottom are exclusive: 2, 4, 30, 28 fills columns 2 to 29 and rows 4 to 27.
void Box(Rows& rows, int left, int top, int right, int bottom, char letter) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Put(rows, x, y, letter);
        }
    }
}

// A disc of the letter with a black rim, centred in the picture.
void Disc(Rows& rows, int radius, char letter) {
    const int centre2 = kSize - 1;  // twice the centre, so the disc is symmetric
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The centre lies at 15.5, so all distances are doubled to stay whole. For radius 15
            // at row 15, column 0 gives 961 + 1 = 962, over the limit of 900; column 1 gives 842,
            // inside it but over 784, so it is rim.
            const int dx = 2 * x - centre2;
            const int dy = 2 * y - centre2;
            const int distance2 = dx * dx + dy * dy;
            if (distance2 <= 4 * radius * radius) {
                Put(rows, x, y, distance2 > 4 * (radius - 1) * (radius - 1) ? 'K' : letter);
            }
        }
    }
}

// A small glyph of '#' marks drawn at a place, each mark a 2 by 2 block.
void Glyph(Rows& rows, int left, int top, const std::vector<const char*>& marks, char letter) {
    for (std::size_t row = 0; row < marks.size(); ++row) {
        for (int column = 0; marks[row][column] != '\0'; ++column) {
            if (marks[row][column] == '#') {
                const int y = top + 2 * static_cast<int>(row);
                Box(rows, left + 2 * column, y, left + 2 * column + 2, y + 2, letter);
            }
        }
    }
}

Rows Application() {
    Rows rows = Blank();
    Box(rows, 2, 4, 30, 28, 'K');
    // Inset by one cell, which leaves the first box visible as a border.
    Box(rows, 3, 5, 29, 27, 'W');
    Box(rows, 3, 5, 29, 9, 'b');
    return rows;
}

Rows Error() {
    Rows rows = Blank();
    Disc(rows, 15, 'R');
    for (int i = 9; i < 23; ++i) {
        Box(rows, i, i, i + 2, i + 1, 'W');
        // Mirrors the falling stroke: row 9 marks columns 9 and 10, and here 21 and 22.
        Box(rows, kSize - 2 - i, i, kSize - i, i + 1, 'W');
    }
    return rows;
}

Rows Bubble(const std::vector<const char*>& marks) {
    Rows rows = Blank();
    Disc(rows, 14, 'W');
    Glyph(rows, 10, 7, marks, 'B');
    return rows;
}

Rows Warning() {
    Rows rows = Blank();
    for (int y = 2; y < 30; ++y) {
        // The triangle widens by one cell a side every second row: half is 1 at row 2 and 14 at
        // row 29.
        const int half = (y - 2) / 2 + 1;
        Box(rows, 16 - half, y, 16 + half, y + 1, 'Y');
        Put(rows, 16 - half - 1, y, 'K');
        Put(rows, 16 + half, y, 'K');
    }
    // Must follow the loop, as it covers the fill of the last row.
    Box(rows, 1, 29, 31, 30, 'K');
    Box(rows, 15, 10, 17, 22, 'K');
    Box(rows, 15, 24, 17, 26, 'K');
    return rows;
}

}  // namespace

std::optional<Picture> SystemIcon(WORD id) {
    switch (id) {
        case IDI_APPLICATION:
            return PictureFromRows(Application());
        case IDI_HAND:
            return PictureFromRows(Error());
        case IDI_QUESTION:
            return PictureFromRows(
                Bubble({".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}));
        case IDI_EXCLAMATION:
            return PictureFromRows(Warning());
        case IDI_ASTERISK:
            return PictureFromRows(
                Bubble({"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}));
        default:
            return std::nullopt;
    }
}

}  // namespace hvw::win32
