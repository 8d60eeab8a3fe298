/*
 * Makes PNG files from the windows in the screen record. ScreenPictures picks the entries, names
 * them and encodes each one in memory; WriteScreenPictures then stores the results in a folder.
 * All pictures are encoded before the first is written, so their memory is held together.
 */
#include "screen_pictures.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "dialog_picture.h"
#include "recorded_window.h"

namespace hvw::hvwsim {
namespace {

// A title as part of a file name on any host: characters a file system refuses become '_'.
std::string FileNamePart(const win32::WindowView& view) {
    std::string part = view.title.empty() ? view.kind : view.title;
    for (char& c : part) {
        // Compared as unsigned, since a plain char may be negative and bytes from 0x80 up would
        // then pass for control characters. "Save A: now?" becomes "Save A_ now_".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return part;
}

std::string FileName(std::size_t order, sim::Microseconds time, const win32::WindowView& view) {
    char stamp[48];
    // The time is in microseconds and is cut, not rounded, to milliseconds: order 3 at 12,500,999
    // gives "003-12.500s-".
    std::snprintf(stamp, sizeof stamp, "%03zu-%llu.%03llus-", order,
                  static_cast<unsigned long long>(time / 1'000'000),
                  static_cast<unsigned long long>(time % 1'000'000 / 1'000));
    return stamp + FileNamePart(view) + ".png";
}

}  // namespace

std::vector<PictureFile> ScreenPictures(const win32::ScreenRecord& record) {
    std::vector<PictureFile> files;
    for (const win32::ScreenEntry& entry : record.Entries()) {
        if (entry.event != win32::ScreenEvent::kShown || !IsPicturedWindow(entry.view)) {
            continue;
        }
        // The number counts the pictures made so far and not the record's entries, so skipped
        // entries leave no gaps. It also keeps names apart when time and title are the same.
        files.push_back({FileName(files.size() + 1, entry.time, entry.view),
                         DialogPng(ShownDialogFromView(entry.view))});
    }
    return files;
}

std::string WriteScreenPictures(const win32::ScreenRecord& record,
                                const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return "cannot make " + folder.string() + ": " + error.message();
    }
    for (const PictureFile& file : ScreenPictures(record)) {
        const std::filesystem::path path = folder / file.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.png.data()),
                  static_cast<std::streamsize>(file.png.size()));
        // A file that could not be opened is caught here as well, because the stream is then
        // already in a failed state. The first failure ends the loop, and pictures written before
        // it remain.
        if (!out) {
            return "cannot write " + path.string();
        }
    }
    return {};
}

}  // namespace hvw::hvwsim
