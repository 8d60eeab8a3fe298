/*
 * Gives the PNG tests an independent reading of encoded images. DecodeWithPil writes the images
 * and a Python script to a scratch folder, runs the script once over all of them, and turns each
 * line it prints into a DecodedPng whose pixels ImageFromHex rebuilds. Results come back in the
 * order of the input, so callers can match them by index, but only after checking that PilRun's
 * failure is empty.
 */
#pragma once

// Reads our PNG files with tools nobody here wrote: Python's zlib checks every chunk's CRC and
// Pillow decodes the image. /usr/bin/python3 is the distribution's, which sees python3-pil.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rgb_image.h"

namespace hvw::hvwsim::testing {

inline constexpr const char* kPython = "/usr/bin/python3";

struct DecodedPng {
    // "ok" when every chunk's CRC matched, else what was wrong.
    std::string chunks;
    // Format and mode are Pillow's own words for the file as stored, taken before the script
    // converts the pixels to RGB.
    std::string format;
    std::string mode;
    RgbImage image;
};

struct PilRun {
    // Empty when Python and Pillow ran; else what went wrong.
    std::string failure;
    std::vector<DecodedPng> files;
};

// Prints one line of six fields per file. A chunk is a 4-byte length, a 4-byte type, the data and
// a 4-byte CRC over type and data, hence the step of 12 + length. Spaces in the verdict become
// underscores because the reader splits at white space: "bad crc in IDAT" arrives as
// "bad_crc_in_IDAT".
inline constexpr const char* kDecodeScript = R"(
import sys, zlib
from PIL import Image
for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    verdict = 'ok' if data[:8] == b'\x89PNG\r\n\x1a\n' else 'no signature'
    at = 8
    while verdict == 'ok' and at < len(data):
        length = int.from_bytes(data[at:at + 4], 'big')
        body = data[at + 4:at + 8 + length]
        stored = int.from_bytes(data[at + 8 + length:at + 12 + length], 'big')
        if zlib.crc32(body) != stored:
            verdict = 'bad crc in ' + body[:4].decode('latin-1')
        at += 12 + length
    image = Image.open(path)
    image.load()
    print(verdict.replace(' ', '_'), image.format, image.mode, image.width, image.height,
          image.convert('RGB').tobytes().hex())
)";

// Takes lower-case digits only, which is what Python's hex() prints, and needs two characters from
// at on: "a5" gives 10 * 16 + 5 = 165.
inline std::uint8_t HexByte(const std::string& hex, std::size_t at) {
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    return static_cast<std::uint8_t>(nibble(hex[at]) * 16 + nibble(hex[at + 1]));
}

inline RgbImage ImageFromHex(int width, int height, const std::string& hex) {
    RgbImage image(width, height, Colour{});
    // Six digits per pixel, so 7 by 3 needs 126. Any other length gives a default image instead of
    // reading past the end of the text.
    if (hex.size() != static_cast<std::size_t>(width) * height * 6) {
        return RgbImage();
    }
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 6) {
            image.Set(x, y, {HexByte(hex, at), HexByte(hex, at + 2), HexByte(hex, at + 4)});
        }
    }
    return image;
}

// Writes each PNG to a scratch file and decodes them all in one run of Python.
inline PilRun DecodeWithPil(const std::vector<std::vector<std::uint8_t>>& pngs) {
    PilRun run;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hvwsim-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "decode.py";
    std::ofstream(script) << kDecodeScript;
    std::string command = std::string(kPython) + " '" + script.string() + "'";
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        const std::filesystem::path path = folder / (std::to_string(i) + ".png");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(pngs[i].data()),
                   static_cast<std::streamsize>(pngs[i].size()));
        command += " '" + path.string() + "'";
    }
    // Error output joins the pipe so that a Python traceback ends up in the failure message.
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[65536];
    std::size_t got = 0;
    while (pipe != nullptr && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, got);
    }
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    // The folder may go only now: pclose has waited for Python, which reads the files while it
    // runs.
    std::filesystem::remove_all(folder);
    if (status != 0) {
        run.failure =
            "python3 with Pillow failed (install the Debian package python3-pil; "
            "scripts/test installs what scripts/test-packages.txt lists): " +
            output.substr(0, 2000);
        return run;
    }
    std::istringstream lines(output);
    DecodedPng file;
    int width = 0;
    int height = 0;
    std::string hex;
    // Reading stops at the first line that does not fit the six fields, so a short count below is
    // how malformed output shows up.
    while (lines >> file.chunks >> file.format >> file.mode >> width >> height >> hex) {
        file.image = ImageFromHex(width, height, hex);
        run.files.push_back(file);
    }
    if (run.files.size() != pngs.size()) {
        run.failure = "Pillow decoded " + std::to_string(run.files.size()) + " of " +
                      std::to_string(pngs.size()) + " files: " + output.substr(0, 2000);
    }
    return run;
}

}  // namespace hvw::hvwsim::testing
