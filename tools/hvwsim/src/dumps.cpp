#include "dumps.h"

#include <cstdio>

namespace hvw::hvwsim {

std::vector<std::string> ErrorLogLines(const std::vector<ndis::ErrorLogEntry>& log) {
    std::vector<std::string> lines;
    for (const ndis::ErrorLogEntry& entry : log) {
        char word[12];
        std::snprintf(word, sizeof word, "%08x", entry.code);
        std::string line = word;
        for (const ULONG value : entry.values) {
            std::snprintf(word, sizeof word, " %08x", value);
            line += word;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> MemoryLines(std::uint32_t address,
                                     const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kBytesPerLine = 16;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        char text[12];
        std::snprintf(text, sizeof text, "%08x:", address + static_cast<std::uint32_t>(start));
        std::string line = text;
        for (std::size_t i = start; i < bytes.size() && i < start + kBytesPerLine; ++i) {
            std::snprintf(text, sizeof text, " %02x", bytes[i]);
            line += text;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string MemoryHeader(std::uint32_t address, std::uint32_t length) {
    char text[40];
    std::snprintf(text, sizeof text, "memory 0x%08x:%u", address, length);
    return text;
}

}  // namespace hvw::hvwsim
