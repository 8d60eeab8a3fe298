// Romsmith's icons, in the order the shell counts them for a file type's icon (the logo, then
// 128, 133, 134, 136 and 148), and the bitmap of the queue's file types, one 16-pixel image per
// type on black, the image list's mask colour.

#include <string>
#include <vector>

#include "resource_pieces.h"
#include "romsmith_resources/resource_ids.h"

namespace romsmith::resources {
namespace {

using namespace hvw::win32;

// A sheet of paper with a folded corner and a band of colour across it.
Picture Document(char band) {
    std::vector<std::string> rows = {
        "..KKKKKKKKK.....", "..KWWWWWWWKK....", "..KWWWWWWWKWK...", "..KWWWWWWWKKKK..",
        "..KWWWWWWWWWWK..", "..KWWWWWWWWWWK..", "..KWWWWWWWWWWK..", "..KWWWWWWWWWWK..",
        "..KWWWWWWWWWWK..", "..KWWWWWWWWWWK..", "..KWWWWWWWWWWK..", "..KWWWWWWWWWWK..",
        "..KWWWWWWWWWWK..", "..KWWWWWWWWWWK..", "..KWWWWWWWWWWK..", "..KKKKKKKKKKKK..",
    };
    for (int y = 6; y < 12; y += 2) {
        for (int x = 4; x < 12; ++x) {
            rows[y][x] = band;
        }
    }
    return PictureFromRows(std::move(rows));
}

Picture Logo() {
    return PictureFromRows({
        "................",
        ".bbbbbbbbbbbbbb.",
        ".bWWbbbbbbbbWWb.",
        ".bWWbbbbbbbbWWb.",
        ".bWWbbbbbbbbWWb.",
        ".bWWbbbbbbbbWWb.",
        ".bWWWWWWWWWWWWb.",
        ".bWWWWWWWWWWWWb.",
        ".bWWbbbbbbbbWWb.",
        ".bWWbbbbbbbbWWb.",
        ".bWWbbbbbbbbWWb.",
        ".bWWbbbbbbbbWWb.",
        ".bWWbbbbbbbbWWb.",
        ".bbbbbbbbbbbbbb.",
        "................",
        "................",
    });
}

// A flash chip with a red arrow pointing into it.
Picture Program() {
    return PictureFromRows({
        ".......RR.......",
        ".......RR.......",
        ".......RR.......",
        ".....RRRRRR.....",
        "......RRRR......",
        ".......RR.......",
        "..L.L.L.L.L.L...",
        ".KKKKKKKKKKKKK..",
        ".KDDDDDDDDDDDK..",
        ".KDWWDDDDDDDDK..",
        ".KDDDDDDDDDDDK..",
        ".KDDDDDDDDDDDK..",
        ".KKKKKKKKKKKKK..",
        "..L.L.L.L.L.L...",
        "................",
        "................",
    });
}

Picture Clipboard() {
    return PictureFromRows({
        "......KKKK......",
        "..yyyKLLLLKyyy..",
        "..yKKKKKKKKKKy..",
        "..yKWWWWWWWWKy..",
        "..yKWKKKKKWWKy..",
        "..yKWWWWWWWWKy..",
        "..yKWKKKKKKWKy..",
        "..yKWWWWWWWWKy..",
        "..yKWKKKKWWWKy..",
        "..yKWWWWWWWWKy..",
        "..yKWKKKKKKWKy..",
        "..yKWWWWWWWWKy..",
        "..yKKKKKKKKKKy..",
        "..yyyyyyyyyyyy..",
        "................",
        "................",
    });
}

// The queue's type images in type order: production data, unknown, primary, station, both,
// card information structure; each a small document on black.
Picture TypeImage(char band) {
    Picture image = Document(band);
    for (std::string& row : image.rows) {
        for (char& letter : row) {
            if (letter == '.') {
                letter = 'K';
            }
        }
    }
    return image;
}

}  // namespace

void AddPictures(ResourceModule& module) {
    module.AddIcon(kLogoIcon, IconGroup{"the maker's logo", {Doubled(Logo()), Logo()}});
    module.AddIcon(IDR_MAINFRAME,
                   IconGroup{"a flash chip being written", {Doubled(Program()), Program()}});
    module.AddIcon(IDI_HEX_FILE,
                   IconGroup{"a firmware image file", {Doubled(Document('B')), Document('B')}});
    module.AddIcon(IDI_PDA_FILE,
                   IconGroup{"a production-data file", {Doubled(Document('G')), Document('G')}});
    module.AddIcon(IDI_CIS_FILE, IconGroup{"a card information structure file",
                                           {Doubled(Document('M')), Document('M')}});
    module.AddIcon(IDI_CLIPBOARD, IconGroup{"a clipboard", {Clipboard()}});
    module.AddBitmap(IDB_FILE_TYPES, Strip({TypeImage('G'), TypeImage('D'), TypeImage('R'),
                                            TypeImage('B'), TypeImage('m'), TypeImage('M')}));
}

}  // namespace romsmith::resources
