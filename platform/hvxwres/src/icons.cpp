// HVXWRES's icons: the program's card with its antenna, and the tray's signal bars. A pressed
// tray icon is its normal picture moved one pixel down and right, as a pressed button looks.

#include <string>
#include <vector>

#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {
namespace {

using namespace win32;

constexpr int kTraySize = 16;

Picture ProgramPicture() {
    return PictureFromRows({
        "..........K.....",
        ".........KYK....",
        "..........K.....",
        "..........K.....",
        "..........K.....",
        "..KKKKKKKKKKKK..",
        "..KLLLLLLLLLLK..",
        "..KLbbbbbbbbLK..",
        "..KLbWWWWWWbLK..",
        "..KLbbbbbbbbLK..",
        "..KLLLLLLLLLLK..",
        "..KLLLLLLGGLLK..",
        "..KLLLLLLGGLLK..",
        "..KLLLLLLLLLLK..",
        "..KDDDDDDDDDDK..",
        "..KKKKKKKKKKKK..",
    });
}

// Four bars rising to the right; the first `lit` of them in `colour`, the rest gray.
Picture SignalBars(int lit, char colour) {
    std::vector<std::string> rows(kTraySize, std::string(kTraySize, '.'));
    for (int bar = 0; bar < 4; ++bar) {
        const int height = 4 + 3 * bar;
        const char fill = bar < lit ? colour : 'D';
        for (int y = kTraySize - height; y < kTraySize; ++y) {
            for (int x = 4 * bar; x < 4 * bar + 3; ++x) {
                rows[y][x] = fill;
            }
        }
    }
    return PictureFromRows(std::move(rows));
}

// A red cross over gray bars.
Picture RadioOff() {
    Picture picture = SignalBars(0, 'D');
    for (int i = 0; i < 10; ++i) {
        picture.rows[1 + i][3 + i] = 'R';
        picture.rows[1 + i][12 - i] = 'R';
    }
    return picture;
}

// Full bars with a yellow warning sign in the corner: linked, but nothing encrypted heard.
Picture Unencrypted() {
    Picture picture = SignalBars(4, 'G');
    const std::vector<std::string> sign = {"..Y..", ".YKY.", ".YKY.", "YYYYY", "YYKYY", "YYYYY"};
    for (std::size_t y = 0; y < sign.size(); ++y) {
        for (std::size_t x = 0; x < sign[y].size(); ++x) {
            if (sign[y][x] != '.') {
                picture.rows[y][x] = sign[y][x];
            }
        }
    }
    return picture;
}

Picture Pressed(const Picture& picture) {
    std::vector<std::string> rows(picture.height, std::string(picture.width, '.'));
    for (int y = 1; y < picture.height; ++y) {
        rows[y] = "." + picture.rows[y - 1].substr(0, picture.width - 1);
    }
    return PictureFromRows(std::move(rows));
}

void AddTrayPair(ResourceModule& module, WORD normal, WORD pressed, const std::string& what,
                 const Picture& picture) {
    module.AddIcon(normal, IconGroup{"tray: " + what, {picture}});
    module.AddIcon(pressed, IconGroup{"tray, pressed: " + what, {Pressed(picture)}});
}

}  // namespace

void AddIcons(ResourceModule& module) {
    const Picture program = ProgramPicture();
    module.AddIcon(IDI_PROGRAM,
                   IconGroup{"an adapter card with its antenna", {Doubled(program), program}});
    AddTrayPair(module, IDI_TRAY_STRONG, IDI_TRAY_STRONG_PRESSED, "four green bars",
                SignalBars(4, 'G'));
    AddTrayPair(module, IDI_TRAY_MEDIUM, IDI_TRAY_MEDIUM_PRESSED, "three yellow bars",
                SignalBars(3, 'Y'));
    AddTrayPair(module, IDI_TRAY_WEAK, IDI_TRAY_WEAK_PRESSED, "one red bar", SignalBars(1, 'R'));
    AddTrayPair(module, IDI_TRAY_RADIO_OFF, IDI_TRAY_RADIO_OFF_PRESSED,
                "gray bars crossed out in red", RadioOff());
    AddTrayPair(module, IDI_TRAY_UNENCRYPTED, IDI_TRAY_UNENCRYPTED_PRESSED,
                "green bars with a yellow warning sign", Unencrypted());
}

}  // namespace hvw::hvxwres
