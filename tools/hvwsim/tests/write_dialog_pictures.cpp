// Writes a PNG of every HVXWRES and Romsmith dialog, as its template starts it, into a folder,
// so that a person can look at the layouts:
//   build/default/tools/hvwsim/tests/write_dialog_pictures FOLDER

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "dialog_picture.h"
#include "hvxwres/hvxwres_module.h"
#include "romsmith_resources/romsmith_module.h"
#include "shown_dialog.h"

namespace {

using hvw::win32::ResourceModule;

// "HVXWRES.DLL", dialog 129 captioned "Security" -> "HVXWRES-129-Security.png".
std::string FileNameFor(const ResourceModule& module, const hvw::win32::NameOrOrdinal& name,
                        const std::string& caption) {
    // If the name has no dot, find returns npos and substr keeps all of it.
    std::string file = module.FileName().substr(0, module.FileName().find('.')) + "-";
    file += name.IsOrdinal() ? std::to_string(name.Ordinal()) : name.Name();
    if (!caption.empty()) {
        file += "-";
        for (char c : caption) {
            // The cast matters because isalnum is undefined for negative char values. Replacing
            // all but letters and digits also keeps a slash in a caption from adding a folder to
            // the path.
            file += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
    }
    return file + ".png";
}

// Stops at the first picture that fails and returns false; those already written stay in the
// folder.
bool WriteModule(const ResourceModule& module, const std::filesystem::path& folder) {
    for (const auto& [name, dialog] : module.Dialogs()) {
        const std::vector<std::uint8_t> png =
            hvw::hvwsim::DialogPng(hvw::hvwsim::ShownDialogFromTemplate(dialog, module));
        const std::filesystem::path path = folder / FileNameFor(module, name, dialog.caption);
        // Binary mode keeps Windows from expanding newline bytes inside the PNG data.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        // A failed open also sets the fail state and makes the write do nothing, so this one test
        // covers both.
        if (!out) {
            std::cerr << "cannot write " << path << "\n";
            return false;
        }
        std::cout << path.string() << "\n";
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_dialog_pictures FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Creates missing parent folders too and accepts a folder that already exists.
    std::filesystem::create_directories(folder);
    // If the first module fails, the && skips building and writing the second, and the exit status
    // is 1; a wrong argument count gives 2.
    const bool written = WriteModule(hvw::hvxwres::BuildHvxwresModule(), folder) &&
                         WriteModule(romsmith::resources::BuildRomsmithModule(), folder);
    return written ? 0 : 1;
}
