#pragma once

// What the Romsmith tests share: scratch folders, a log that keeps its lines, and images taken
// apart for comparing.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "romsmith/diagnostic_log.h"
#include "romsmith/firmware_image.h"

namespace romsmith::testing {

// Names a parameterised case after its `what` text: letters and digits, the rest '_'.
inline std::string CaseName(std::string_view what) {
    std::string name(what);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// A log that is switched on and keeps what it was given.
class CapturedLog : public CDiagnosticLog {
  public:
    CapturedLog() { SetSwitch(true); }
    const std::string& Text() const { return text_; }
    void Forget() { text_.clear(); }

  protected:
    bool Write(std::string_view text) override {
        text_ += text;
        return true;
    }

  private:
    std::string text_;
};

// A fresh folder for the files of one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "romsmith-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(root_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(std::string_view name) const { return (root_ / name).string(); }

    std::string Write(std::string_view name, std::string_view contents) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

  private:
    std::filesystem::path root_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every piece of the image as (address, bytes), for comparing images.
inline std::vector<std::pair<DWORD, std::vector<BYTE>>> Pieces(CFirmwareImage& image,
                                                               WORD maxLength = 0xFFFF) {
    std::vector<std::pair<DWORD, std::vector<BYTE>>> pieces;
    std::vector<BYTE> buffer(maxLength);
    DWORD start = 0;
    WORD length = 0;
    image.Rewind();
    while (image.NextChunk(buffer.data(), &start, &length, maxLength, 0)) {
        pieces.emplace_back(start, std::vector<BYTE>(buffer.begin(), buffer.begin() + length));
    }
    return pieces;
}

// Every byte of the image by address, ranges merged.
inline std::vector<std::pair<DWORD, BYTE>> Bytes(CFirmwareImage& image) {
    std::vector<std::pair<DWORD, BYTE>> bytes;
    for (const auto& [start, data] : Pieces(image)) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            bytes.emplace_back(start + static_cast<DWORD>(i), data[i]);
        }
    }
    return bytes;
}

}  // namespace romsmith::testing
